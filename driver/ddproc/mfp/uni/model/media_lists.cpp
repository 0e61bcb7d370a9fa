// Media-type lists: building the six lists from the ModelInfo and the "MediaTypeList_*" texts.
#include "media_lists.h"

#include "locked_block.h"

#include "model_info.h"
#include "option_item.h"
#include "paper_records.h"
#include "vpd_file.h"

#include <win/memory.h>
#include <win/text.h>

#include <cstring>
#include <span>

// Turns the model's option lists into six arrays of 176-byte items and looks up the display texts
// that go with them. Media_BuildLists counts the source lists, allocates the arrays, then fills
// them: the model's choices are copied first, and Unknown adds one more at the end when the file
// has a text for it. Text searches, Media_LookupText's included, go through LookupTexts, which can
// settle several keys in one walk of a section. The fill code relies on zero-filled memory from
// Mem_AllocLocked, since untouched items end a list. The builder only returns its result; the
// caller sets g_MediaLists.
MediaLists* g_MediaLists = nullptr;

namespace {

constexpr size_t kTextChars = 48;

// Null when the byte count does not fit 32 bits or the block cannot be had. Twelve sizes ask for
// 14 items, which is 14 * 176 = 2464 bytes.
MediaListItem* AllocItems(DWORD count) {
  uint32_t bytes = 0;
  if (!win::CheckedMul(count, sizeof(MediaListItem), &bytes)) return nullptr;
  return static_cast<MediaListItem*>(Mem_AllocLocked(bytes));
}

// Expects a zeroed item: secondKey and the reserved fields are not written, and a null text leaves
// the text empty for the caller to fill.
void Put(MediaListItem& item, const char* key, LONG value, const WCHAR* text) {
  item.size = sizeof(MediaListItem);
  win::StrCopy(item.key, sizeof item.key, key);
  item.value = value;
  item.kind = kOptionKind;
  if (text) win::StrCopy(item.text, kTextChars, text);
}

// Items of a model list (key at 4, value at 36, wide text at 48) up to the first empty key.
DWORD CountItems(const ModelList& list) { return Opt_CountItems(Mdl_ListView(list)); }

// Copies the items of an option-head list; the source text field holds `textChars` units. The
// lists are zero-filled, so the text is cut straight into its field.
DWORD CopyFrom(const ModelList& list, size_t textChars, MediaListItem* out,
               bool (*skip)(const char* key)) {
  DWORD n = 0;
  const OptionList view = Mdl_ListView(list);
  for (BYTE* item = Opt_FirstItem(view); item; item = Opt_NextItem(view, item)) {
    char key[32];
    Opt_GetChars(item, option_field::kKey, 32, key, sizeof key);
    // A skipped item does not advance n, so the copies stay without gaps and the returned n is the
    // index of the first free item.
    if (skip && skip(key)) continue;
    MediaListItem& copy = out[n++];
    Put(copy, key, Opt_ItemValue(item), nullptr);
    Opt_GetWide(item, option_field::kText, textChars, copy.text, kTextChars);
  }
  return n;
}

// A text looked up by key in a chained string section.
struct TextLookup {
  const char* key;
  WCHAR* text;  // cleared first; at most capacity - 1 characters are copied
  size_t capacity;
  BOOL found = FALSE;    // a non-empty text was found
  bool settled = false;  // the first record of the key was met
};

// Settles every lookup in one walk of the section's chain: each takes the first record of its key.
void LookupTexts(VpdFile* file, const char* section, std::span<TextLookup> lookups) {
  // Cleared ahead of the first return, so a missing file or section still leaves each text empty.
  for (TextLookup& lookup : lookups) std::memset(lookup.text, 0, lookup.capacity * sizeof(WCHAR));
  VpdSectionEntry entry{};
  VpdSectionHeader header{};
  if (!file || !Vpd_OpenSection(file, section, &entry, &header)) return;
  // A chain that leads back to itself has no end of its own, so the walk is bounded by the
  // declared count and by the number of records the file could hold. A count of 500 in a file with
  // room for 200 gives a limit of 200.
  const DWORD most = Vpd_FileSize(file) / sizeof(VpdStringRecord);
  const DWORD limit = header.count < most ? header.count : most;
  size_t unsettled = lookups.size();
  DWORD at = entry.firstRecord;
  for (DWORD r = 0; r < limit && at && unsettled; ++r) {
    VpdStringRecord record{};
    if (!Vpd_ReadStringRecord(file, at, &record)) break;
    // Taken before the key is tested, so that a record without a readable key is passed over and
    // does not end the walk.
    at = record.next;
    char recordKey[128];
    if (!record.keyOffset || !Vpd_ReadText(file, record.keyOffset, recordKey, sizeof recordKey)) continue;
    for (TextLookup& lookup : lookups) {
      if (lookup.settled || !Vpd_TextEqualNoCase(recordKey, lookup.key)) continue;
      // Settled before the text is read: when the first record of a key has an empty text, the key
      // counts as not found and later records of it are not tried.
      lookup.settled = true;
      --unsettled;
      lookup.found = record.textOffset && Vpd_ReadWideText(file, record.textOffset, lookup.text, lookup.capacity) &&
                     lookup.text[0];
    }
  }
}

// The unknown-choice item, when its text is found (else the position stays the terminator).
void Unknown(VpdFile* file, const char* section, const char* key, LONG value, MediaListItem* at) {
  WCHAR text[kTextChars];
  TextLookup lookup{key, text, kTextChars};
  LookupTexts(file, section, std::span(&lookup, 1));
  if (lookup.found) Put(*at, key, value, text);
}

bool SkippedSize(const char* key) {
  return std::strcmp(key, "UsePaperSize") == 0 || std::strcmp(key, "PaperSizeTwice") == 0 ||
         std::strcmp(key, "OutPaperAuto") == 0;
}

}  // namespace

BOOL Media_LookupText(VpdFile* file, const char* section, const char* key, WCHAR* text, size_t capacity) {
  if (!text || capacity == 0) return FALSE;
  // A null key cannot be compared with the records, so it is answered here, with the text cleared
  // as for any other miss.
  if (!key) {
    std::memset(text, 0, capacity * sizeof(WCHAR));
    return FALSE;
  }
  TextLookup lookup{key, text, capacity};
  LookupTexts(file, section, std::span(&lookup, 1));
  return lookup.found;
}

MediaLists* Media_BuildLists(VpdFile* file, const ModelInfo* model) {
  if (!file || !model) return nullptr;
  auto* lists = static_cast<MediaLists*>(Mem_AllocLocked(sizeof(MediaLists)));
  if (!lists) return nullptr;
  const DWORD sizes = CountItems(model->OutPaperSizeList), media = CountItems(model->MediaTypeList),
              weights = CountItems(model->MediaWeightList), colors = CountItems(model->MediaColorList),
              holes = CountItems(model->MediaPrePunchedList);
  // Two items beyond the model's own: one for the unknown choice and one that stays zero as the
  // terminator.
  lists->sizes = AllocItems(sizes + 2);
  // Each array is asked for only when the one before it was had, so the single test of holes
  // covers all six. The four items here are three choices and the terminator.
  lists->orientations = lists->sizes ? AllocItems(4) : nullptr;
  lists->mediaTypes = lists->orientations ? AllocItems(media + 2) : nullptr;
  lists->weights = lists->mediaTypes ? AllocItems(weights + 2) : nullptr;
  lists->colors = lists->weights ? AllocItems(colors + 2) : nullptr;
  lists->holes = lists->colors ? AllocItems(holes + 2) : nullptr;
  if (!lists->holes) {
    Media_FreeLists(lists);
    return nullptr;
  }

  DWORD n = CopyFrom(model->OutPaperSizeList, 48, lists->sizes, SkippedSize);
  Unknown(file, "MediaTypeList_Size", "MediaTypeList_Size_Unknown", -1, &lists->sizes[n]);

  // The orientations and their unknown choice, from one walk of their section.
  struct Orientation {
    const char* key;
    LONG value;
  };
  static constexpr Orientation kOrientations[] = {
      {"MediaTypeList_Portrait", 1}, {"MediaTypeList_Landscape", 2}, {"MediaTypeList_Orient_Unknown", -1}};
  WCHAR texts[std::size(kOrientations)][kTextChars];
  TextLookup orientations[std::size(kOrientations)] = {
      {kOrientations[0].key, texts[0], kTextChars},
      {kOrientations[1].key, texts[1], kTextChars},
      {kOrientations[2].key, texts[2], kTextChars},
  };
  LookupTexts(file, "MediaTypeList_Orient", orientations);
  n = 0;
  // Only choices with a text are kept, and they close up: without a portrait text, landscape
  // becomes item 0 with its value still 2. Readers must go by the value, not by the position.
  for (size_t i = 0; i < std::size(kOrientations); ++i)
    if (orientations[i].found) Put(lists->orientations[n++], kOrientations[i].key, kOrientations[i].value, texts[i]);

  n = 0;
  const OptionList mediaView = Mdl_ListView(model->MediaTypeList);
  // Media types have their own loop because CopyFrom does not carry the second key.
  for (BYTE* item = Opt_FirstItem(mediaView); item; item = Opt_NextItem(mediaView, item)) {
    const auto* m = reinterpret_cast<const MediaTypeRecord*>(item);
    MediaListItem& out = lists->mediaTypes[n++];
    Put(out, m->head.key, m->head.value, nullptr);
    win::StrCopy(out.text, kTextChars, m->displayName);
    Opt_GetChars(reinterpret_cast<const BYTE*>(m->secondKey), 0, 32, out.secondKey, sizeof out.secondKey);
  }
  Unknown(file, "MediaTypeList_Type", "MediaTypeList_Type_Unknown", -1, &lists->mediaTypes[n]);

  // The source text field is 736 units wide here and 32 for colours and holes; the copy is cut to
  // the item's 48 units in each case.
  n = CopyFrom(model->MediaWeightList, 736, lists->weights, nullptr);
  Unknown(file, "MediaTypeList_Weight", "MediaTypeList_Weight_Unknown", -1, &lists->weights[n]);
  n = CopyFrom(model->MediaColorList, 32, lists->colors, nullptr);
  Unknown(file, "MediaTypeList_Color", "MediaTypeList_Color_Unknown", -1, &lists->colors[n]);
  n = CopyFrom(model->MediaPrePunchedList, 32, lists->holes, nullptr);
  // Unknown is 255 for holes but -1 in the other five lists, so one test value does not serve them
  // all.
  Unknown(file, "MediaTypeList_Hole", "MediaTypeList_Hole_Unknown", 255, &lists->holes[n]);
  return lists;
}

// Also takes a half-built block, whose missing arrays are null. The caller must drop its own
// pointer afterwards.
void Media_FreeLists(MediaLists* lists) {
  if (!lists) return;
  for (MediaListItem* p : {lists->sizes, lists->orientations, lists->mediaTypes, lists->weights,
                           lists->colors, lists->holes})
    Mem_FreeLocked(p);
  // The block goes last, since the loop reads the array pointers from it.
  Mem_FreeLocked(lists);
}

// With Dlg_MediaType 2 and all three model switches at 1, this gives 0 while the colour and hole
// queries still give 1.
DWORD Mdl_TrayWeightEnabled(const ModelInfo* m) {
  if (!m || m->Dlg_MediaType == 2 || m->Dlg_MediaType == 3) return 0;
  return m->MediaWeight;
}

DWORD Mdl_TrayColorEnabled(const ModelInfo* m) {
  if (!m || m->Dlg_MediaType == 3) return 0;
  return m->MediaColor;
}

DWORD Mdl_TrayHoleEnabled(const ModelInfo* m) {
  if (!m || m->Dlg_MediaType == 3) return 0;
  return m->MediaPrePunched;
}
