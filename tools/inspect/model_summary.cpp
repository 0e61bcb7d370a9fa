// The inspector's model summary: builds the ModelInfo and the media-type lists from the file as
// attach does, prints them, and releases them as detach does.
#include "model_summary.h"

#include "feature_setting.h"
#include "media_lists.h"
#include "model_info.h"
#include "paper_records.h"
#include "tray_table.h"
#include "vpd_file.h"

#include <win/text.h>

#include <cstdio>
#include <string>

namespace {

std::string Narrow(const WCHAR* s) { return win::Utf16ToUtf8(s ? std::u16string(s) : std::u16string()); }

std::string ItemText(const BYTE* item, DWORD itemSize) {
  if (itemSize < option_field::kText + 2 * 32) return "";
  WCHAR text[49] = {};
  Opt_GetWide(item, option_field::kText, itemSize >= option_field::kText + 2 * 48 ? 48 : 32, text, 49);
  return Narrow(text);
}

void Switches(const ModelInfo& m) {
  std::string on, variants;
  Mdl_ForEachFeatureField(m, [&](const char* key, DWORD value) {
    if (value == 1) on += std::string(" ") + key;
    else if (value != 0) variants += std::string(" ") + key + "=" + std::to_string(value);
  });
  std::printf("  switches on:%s\n  variants:%s\n", on.c_str(), variants.c_str());
  std::printf("  login control id \"%.31s\", target authentication 0x%x\n", m.UseDefaultLoginControlID,
              m.FixUserNamePasswordTargetAuth);
}

void Ranges(const ModelInfo& m) {
  std::printf("  copies %u..%u, zoom %ld..%ld, custom paper %u..%u x %u..%u, country %lu\n", m.CopiesMin,
              m.CopiesMax, static_cast<long>(m.ZoomRange.minimum), static_cast<long>(m.ZoomRange.maximum),
              m.UserPaperWidth.minimum, m.UserPaperWidth.maximum, m.UserPaperLength.minimum,
              m.UserPaperLength.maximum, static_cast<unsigned long>(m.CountryCode));
  std::printf("  device: %lu ppm, colour %lu, staple %lu, PDL %u/%u, encryption %u, dmColor %u\n",
              static_cast<unsigned long>(m.DevInfo.PrintRatePPM), static_cast<unsigned long>(m.DevInfo.ColorDevice),
              static_cast<unsigned long>(m.DevInfo.Staple), m.DevInfo.PDLType[0], m.DevInfo.PDLType[1],
              m.DevInfo.MachineEncryption, m.DevInfo.dmColor);
  for (DWORD g = 0; m.MachineInfoGroups && g + 1 < m.MachineInfoGroupCount; ++g) {
    const MachineInfoGroup& group = m.MachineInfoGroups[g];
    std::printf("  machine info %s:", group.name);
    for (DWORD e = 0; group.entries && e + 1 < group.entryCount; ++e)
      std::printf(" %s=\"%s\"", group.entries[e].key, group.entries[e].value);
    std::printf("\n");
  }
}

void Lists(const ModelInfo& m) {
  for (size_t i = 0; i < kModelListFieldCount; ++i) {
    const ModelList& list = m.*kModelListFields[i].field;
    if (!list.items) continue;
    const OptionList view = Mdl_ListView(list);
    std::printf("  list %-22s %2lu:", kModelListFields[i].section, static_cast<unsigned long>(Opt_CountItems(view)));
    for (BYTE* item = Opt_FirstItem(view); item; item = Opt_NextItem(view, item)) {
      // Collate items carry a flag word where the other lists carry their display text.
      const bool collate = win::StrEqualNoCase(kModelListFields[i].section, "Collate");
      std::string text = collate ? std::string() : ItemText(item, list.itemSize);
      std::printf(" %s=%ld%s", Opt_ItemKey(item), static_cast<long>(Opt_ItemValue(item)),
                  text.empty() ? "" : (" \"" + text + "\"").c_str());
    }
    std::printf("\n");
  }
}

void Papers(const ModelInfo& m) {
  const OptionList view = Mdl_ListView(m.PaperSizeList);
  for (BYTE* item = Opt_FirstItem(view); item; item = Opt_NextItem(view, item)) {
    const auto* p = reinterpret_cast<const PaperRecord*>(item);
    std::printf("  paper %-10s %4ld  %4lu x %4lu  \"%s\"", p->head.key, static_cast<long>(p->head.value),
                static_cast<unsigned long>(p->width), static_cast<unsigned long>(p->length),
                Narrow(p->displayName).c_str());
    if (p->secondSizeFlag) std::printf("  second size %s", p->secondKey);
    if (p->countryCodes[0]) {
      std::printf("  default in countries");
      for (int c = 0; c < 47 && p->countryCodes[c]; ++c) std::printf(" %lu", static_cast<unsigned long>(p->countryCodes[c]));
    }
    std::printf("\n");
  }
}

void Trays() {
  for (const InputTrayRow* row = Tray_Table(); row->key[0]; ++row) {
    char text[129];
    Tray_CopyText(*row, text, sizeof text);
    std::printf("  tray %-13s bin 0x%04x  \"%s\"\n", row->key, static_cast<unsigned>(static_cast<WORD>(row->bin)), text);
  }
}

void MediaChoices(const MediaLists* lists) {
  if (!lists) return;
  const struct {
    const char* name;
    const MediaListItem* items;
  } all[] = {{"sizes", lists->sizes},   {"orientations", lists->orientations}, {"media types", lists->mediaTypes},
             {"weights", lists->weights}, {"colours", lists->colors},         {"holes", lists->holes}};
  for (const auto& l : all) {
    std::printf("  tray %s:", l.name);
    for (const MediaListItem* item = l.items; item && item->key[0]; ++item)
      std::printf(" %s=%ld", item->key, static_cast<long>(item->value));
    std::printf("\n");
  }
}

}  // namespace

void PrintModelSummary(const std::u16string& path) {
  VpdFileHolder file(Vpd_OpenFile(path.c_str()));
  if (!file) return;
  ModelInfo* model = Mdl_BuildModelInfo(file.get());
  if (!model) {
    std::printf("model: the capability block could not be built\n");
    return;
  }
  std::printf("model:\n");
  Switches(*model);
  Ranges(*model);
  Lists(*model);
  Papers(*model);
  Trays();
  MediaLists* lists = Media_BuildLists(file.get(), model);
  MediaChoices(lists);
  Media_FreeLists(lists);
  Mdl_FreeModelInfo(model);
}
