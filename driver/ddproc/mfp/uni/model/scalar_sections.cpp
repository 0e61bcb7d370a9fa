// Model-data scalar sections: ranges, pairs, keyed settings, machine information, country code.
#include "scalar_sections.h"

#include "feature_setting.h"
#include "model_info.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/memory.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// The range record lies directly behind the section header.
constexpr DWORD kInlineRecord = kVpdEntrySize + sizeof(VpdSectionHeader);

// The range is zeroed before anything can fail, so a caller that ignores the result still gets 0
// for all three numbers. True means only that the section's directory entry was read; the result
// of reading the record itself is not checked.
bool ReadRangeRecord(VpdFile* file, const char* section, VpdRange& range) {
  range = VpdRange{};
  if (!file) return false;
  DWORD at = Vpd_FindSection(file, section);
  VpdSectionEntry entry{};
  if (!Vpd_ReadEntry(file, at, &entry)) return false;
  Vpd_ReadRangeRecord(file, at + kInlineRecord, &range);
  return true;
}

// Unlike ReadRangeRecord, a missing section leaves the pair as it was, so callers keep whatever
// the field held. The minimum is the first u32 and the maximum the second, each cut to its low 16
// bits: 0x00010005 becomes 5.
bool ReadPair(VpdFile* file, const char* section, RangeU16& pair) {
  if (!file) return false;
  DWORD at = Vpd_FindSection(file, section);
  VpdSectionEntry entry{};
  if (!Vpd_ReadEntry(file, at, &entry)) return false;
  // Zeroed so that the pair gets defined values even if the read delivers nothing.
  DWORD words[2] = {};
  Vpd_ReadBytes(file, at + kInlineRecord, sizeof words, words);
  pair.minimum = static_cast<WORD>(words[0]);
  pair.maximum = static_cast<WORD>(words[1]);
  return true;
}

// Three states, not a flag: "on" gives 1, "only" gives 2, and any other text, an empty one
// included, gives 0.
BYTE TabPermission(std::string_view value) {
  if (Vpd_TextEqualNoCase(value, "on")) return 1;
  if (Vpd_TextEqualNoCase(value, "only")) return 2;
  return 0;
}

struct ByteWord {
  std::string_view word;
  BYTE value;
};

// The first matching word wins, without regard to case. Unknown text is not an error but takes the
// caller's fallback, so each use must pick a value that suits unrecognised input.
BYTE WordOr(std::string_view value, std::initializer_list<ByteWord> words, BYTE otherwise) {
  for (const ByteWord& w : words)
    if (Vpd_TextEqualNoCase(value, w.word)) return w.value;
  return otherwise;
}

// Also works on a partly filled array: groups not reached yet have null entries because the array
// is allocated zeroed. The count must not exceed the number of groups allocated.
void FreeGroups(MachineInfoGroup* groups, DWORD count) {
  if (!groups) return;
  for (DWORD g = 0; g < count; ++g)
    if (groups[g].entries) GlobalFree(groups[g].entries);
  GlobalFree(groups);
}

}  // namespace

// The outputs go maximum first, then minimum, and any of them may be null. Since a missing section
// yields zeros, callers that need usable limits must replace them, as the fallback loaders below
// do.
void Mdl_ReadRange(VpdFile* file, const char* section, LONG* maximum, LONG* minimum, LONG* defaultValue) {
  VpdRange range{};
  ReadRangeRecord(file, section, range);
  if (maximum) *maximum = range.maximum;
  if (minimum) *minimum = range.minimum;
  if (defaultValue) *defaultValue = range.defaultValue;
}

// Both texts must be non-null and terminated, because they are turned into string views. The table
// maps a key to a member of ModelInfo, so a further on/only key needs just a new row.
void Mdl_ApplyMyTabSetting(ModelInfo& m, const char* entryKey, const char* value) {
  struct TabKey {
    std::string_view key;
    BYTE ModelInfo::*field;
    BYTE ModelInfo::*copy;
  };
  static constexpr TabKey kKeys[] = {
      {"MyTab_Open", &ModelInfo::MyTab_Open, &ModelInfo::MyTab_OpenCopy},
      {"MyTab_Open_Client", &ModelInfo::MyTab_Open_Client, &ModelInfo::MyTab_Open_ClientCopy},
      {"MyTab_Open_User", &ModelInfo::MyTab_Open_User, &ModelInfo::MyTab_Open_UserCopy},
      {"MyTab_Edit", &ModelInfo::MyTab_Edit, nullptr},
      {"MyTab_Edit_Client", &ModelInfo::MyTab_Edit_Client, nullptr},
      {"MyTab_Edit_User", &ModelInfo::MyTab_Edit_User, nullptr},
  };
  // Every key of the tab permissions starts "MyTab_": the other entries are passed over at once.
  constexpr std::string_view kPrefix = "MyTab_";
  if (!Vpd_TextEqualNoCase(std::string_view(entryKey, Opt_TextLength(entryKey, kPrefix.size())), kPrefix)) return;
  const std::string_view key(entryKey);
  // The whole key is compared, so "MyTab_Open" does not also match "MyTab_Open_User".
  for (const TabKey& k : kKeys) {
    if (!Vpd_TextEqualNoCase(key, k.key)) continue;
    m.*k.field = TabPermission(value);
    // Only the three Open keys have a second field, which must receive the same value; the Edit
    // rows carry a null member pointer.
    if (k.copy) m.*k.copy = m.*k.field;
  }
  // Kept out of the table because its words differ: "Enable" sets it and any other value clears
  // it, where TabPermission would turn "Enable" into 0.
  if (Vpd_TextEqualNoCase(key, "MyTab_Management")) m.MyTab_Management = Vpd_TextEqualNoCase(value, "Enable");
}

void Mdl_ReadMyTabSettings(VpdFile* file, ModelInfo& m) {
  Mdl_ForEachSetting(file, "FeatureSetting",
                     [&](const char* key, const char* value) { Mdl_ApplyMyTabSetting(m, key, value); });
}

// One range variable serves all the sections; ReadRangeRecord clears it on each call, so no number
// carries over from the section before. Fields of missing sections are not written.
void Mdl_ReadCopiesAndPaperRanges(VpdFile* file, ModelInfo& m) {
  VpdRange r{};
  // No "Copies" section leaves the maximum 0; users that clamp copies take at least 1.
  if (ReadRangeRecord(file, "Copies", r)) {
    // The limits are narrowed to 16 bits without clamping: 70000 in the file would be stored as
    // 4464.
    m.CopiesMax = static_cast<WORD>(r.maximum);
    m.CopiesMin = static_cast<WORD>(r.minimum);
  }
  if (ReadRangeRecord(file, "UserPaper_Width", r))
    m.UserPaperWidth = {static_cast<WORD>(r.minimum), static_cast<WORD>(r.maximum)};
  if (ReadRangeRecord(file, "UserPaper_Length", r))
    m.UserPaperLength = {static_cast<WORD>(r.minimum), static_cast<WORD>(r.maximum)};
  // These four sections hold two plain u32 values instead of a range record, hence the other
  // reader.
  ReadPair(file, "UserLongLengthPaper_Width", m.LongPaperWidth);
  ReadPair(file, "UserLongLengthPaper_Length", m.LongPaperLength);
  ReadPair(file, "UserLargePaper_Width", m.LargePaperWidth);
  ReadPair(file, "UserLargePaper_Length", m.LargePaperLength);
  if (ReadRangeRecord(file, "NME_StartNumber", r)) {
    m.NmeStartNumberMax = static_cast<WORD>(r.maximum);
    m.NmeStartNumberMin = static_cast<WORD>(r.minimum);
  }
}

void Mdl_ReadDeviceDescription(VpdFile* file, ModelInfo& m) {
  DeviceDescription& d = m.DevInfo;
  // Set before the walk so that a model without a "dmColor" entry, or without the section, still
  // gets 1.
  d.dmColor = 1;
  Mdl_ForEachSetting(file, "DevInfo", [&](const char* entryKey, const char* value) {
    const std::string_view key(entryKey);
    // Word values have fallbacks of their own: a PrintRateUnit of "IPM" gives 4 and an unlisted
    // "PPM" gives 1, while any MachineEncryption other than "AES" gives 2.
    if (Vpd_TextEqualNoCase(key, "PrintRatePPM")) d.PrintRatePPM = static_cast<DWORD>(Txt_ParseInt(value));
    else if (Vpd_TextEqualNoCase(key, "PrintRate")) d.PrintRate = static_cast<DWORD>(Txt_ParseInt(value));
    else if (Vpd_TextEqualNoCase(key, "PrintRateUnit")) d.PrintRateUnit = WordOr(value, {{"CPS", 2}, {"LPM", 3}, {"IPM", 4}}, 1);
    else if (Vpd_TextEqualNoCase(key, "PrintableWidth")) d.PrintableWidth = static_cast<DWORD>(Txt_ParseInt(value));
    else if (Vpd_TextEqualNoCase(key, "Staple")) d.Staple = Vpd_TextEqualNoCase(value, "TRUE");
    else if (Vpd_TextEqualNoCase(key, "ColorDevice")) d.ColorDevice = Vpd_TextEqualNoCase(value, "TRUE");
    else if (Vpd_TextEqualNoCase(key, "PDLType")) {
      // Cleared first so that a value with fewer than two numbers keeps nothing from an earlier
      // entry.
      d.PDLType[0] = d.PDLType[1] = 0;
      Vpd_ParseTwoNumbers(value, &d.PDLType[0], &d.PDLType[1]);
    } else if (Vpd_TextEqualNoCase(key, "MachineEncryption")) d.MachineEncryption = WordOr(value, {{"AES", 1}}, 2);
    else if (Vpd_TextEqualNoCase(key, "dmColor"))
      d.dmColor = WordOr(value, {{"UI_SelectColor", 3}, {"DMCOLOR_MONOCHROME", 2}}, 1);
  });
}

void Mdl_ReadPaperSizeFigure(VpdFile* file, ModelInfo& m) {
  Mdl_ForEachSetting(file, "PaperSizeFigure", [&](const char* key, const char* value) {
    if (Vpd_TextEqualNoCase(key, "FigureType")) m.PaperSizeFigureMFP = Vpd_TextEqualNoCase(value, "MFP");
  });
}

// The groups are built in a local array and handed to the model only at the end, so every early
// return leaves the model unchanged. The model then owns them until Mdl_FreeMachineInfo, which
// must run before a second read because the pointer is overwritten.
void Mdl_ReadMachineInfo(VpdFile* file, ModelInfo& m) {
  VpdSectionHeader header{};
  if (!file || !Vpd_OpenSectionHeader(file, "MachineInfo", &header)) return;
  // Counters are 32-bit; a section with more groups than the limit or than its index table holds
  // is refused whole.
  if (header.count > kMaxMachineInfoCount || !Mdl_CountFitsIndex(file, header)) return;
  uint32_t bytes = 0;
  // One extra zeroed group closes the array: two groups in the file make three slots. The count
  // limit above keeps the addition from wrapping.
  if (!win::CheckedMul(header.count + 1, sizeof(MachineInfoGroup), &bytes)) return;
  auto* groups = static_cast<MachineInfoGroup*>(GlobalAlloc(GPTR, bytes));
  if (!groups) return;
  for (DWORD g = 0; g < header.count; ++g) {
    BYTE buffer[40];
    // A group record is 40 bytes: the name in 0 to 31, the entry count at 32 and the file offset
    // of the entries at 36.
    const BYTE* record = Vpd_RecordOrZerosAt(file, Vpd_U32At(file, header.indexOffset + 4 * g), sizeof buffer, buffer);
    MachineInfoGroup& group = groups[g];
    Opt_GetChars(record, 0, 32, group.name, sizeof group.name);
    const DWORD n = Opt_GetU32(record, 32), entries = Opt_GetU32(record, 36);
    // One group with a bad count discards the whole section, including groups already read. The
    // size of MachineInfoEntry is also the stride in the file, so the struct cannot change size
    // without misreading the entries.
    if (n > kMaxMachineInfoCount || Vpd_BoundCount(file, entries, sizeof(MachineInfoEntry), n) != n) {
      FreeGroups(groups, header.count);
      return;
    }
    // As with the groups, a zeroed entry closes the list and is counted, so a group with no
    // entries has an entryCount of 1.
    group.entryCount = n + 1;
    group.entries = static_cast<MachineInfoEntry*>(GlobalAlloc(GPTR, (n + 1) * sizeof(MachineInfoEntry)));
    if (!group.entries) continue;  // a null entry array reads as empty
    for (DWORD j = 0; j < n; ++j) {
      BYTE buffer[sizeof(MachineInfoEntry)];
      const BYTE* raw = Vpd_RecordOrZerosAt(file, entries + sizeof(MachineInfoEntry) * j, sizeof buffer, buffer);
      Opt_GetChars(raw, 0, 32, group.entries[j].key, sizeof group.entries[j].key);
      Opt_GetChars(raw, 32, 128, group.entries[j].value, sizeof group.entries[j].value);
    }
  }
  // The closing empty group is included in the count.
  m.MachineInfoGroupCount = header.count + 1;
  m.MachineInfoGroups = groups;
}

// Resetting the pointer and count makes a second call harmless.
void Mdl_FreeMachineInfo(ModelInfo& m) {
  FreeGroups(m.MachineInfoGroups, m.MachineInfoGroupCount);
  m.MachineInfoGroups = nullptr;
  m.MachineInfoGroupCount = 0;
}

// The index table's first slot gives the offset of the record, and the first of its two u32 values
// is the code.
void Mdl_ReadCountry(VpdFile* file, ModelInfo& m) {
  VpdSectionHeader header{};
  if (!file || !Vpd_OpenSectionHeader(file, "Country", &header)) return;
  DWORD at = 0;
  Vpd_ReadDword(file, header.indexOffset, &at);
  DWORD record[2] = {};
  Vpd_ReadBytes(file, at, sizeof record, record);
  m.CountryCode = record[0];
}

// Each limit falls back separately: a maximum of 200 with a minimum of 0 gives 25 to 200. A
// missing section reads as zeros and so takes both fallbacks.
void Mdl_ReadZoomRange(VpdFile* file, ModelInfo& m) {
  Mdl_ReadRange(file, "Zoom", &m.ZoomRange.maximum, &m.ZoomRange.minimum, nullptr);
  if (m.ZoomRange.maximum <= 0) m.ZoomRange.maximum = 400;
  if (m.ZoomRange.minimum <= 0) m.ZoomRange.minimum = 25;
}

// A zero or negative limit counts as not given, as for the zoom range.
void Mdl_ReadRoundOffThresholdRange(VpdFile* file, ModelInfo& m) {
  Mdl_ReadRange(file, "RoundOffCol_ThresholdVal", &m.RoundOffThresholdRange.maximum,
                &m.RoundOffThresholdRange.minimum, nullptr);
  if (m.RoundOffThresholdRange.maximum <= 0) m.RoundOffThresholdRange.maximum = 20;
  if (m.RoundOffThresholdRange.minimum <= 0) m.RoundOffThresholdRange.minimum = 1;
}

// Same per-limit fallback, here to 6 and 1.
void Mdl_ReadFoldPageFinishRange(VpdFile* file, ModelInfo& m) {
  Mdl_ReadRange(file, "FoldPageFinish", &m.FoldPageFinishRange.maximum, &m.FoldPageFinishRange.minimum, nullptr);
  if (m.FoldPageFinishRange.maximum <= 0) m.FoldPageFinishRange.maximum = 6;
  if (m.FoldPageFinishRange.minimum <= 0) m.FoldPageFinishRange.minimum = 1;
}
