// Translation of device information into option values (device_translation.h).
#include "translation/device_translation.h"

#include "snmp/enterprise.h"
#include "translation/translation_tables.h"

#include <win/text.h>

#include <cstring>

namespace {

// Record fields read here.
constexpr DWORD kOptionTypeAt = 4, kOptionNameAt = 8, kOptionNameBytes = 64;
constexpr DWORD kFinisherMaskAt = 136;
constexpr DWORD kMemoryTypeAt = 8, kMemoryStorageType = 3;
constexpr DWORD kMediaPathValueAt = 4;
// The text field is 12 bytes and may be filled to the end without a terminator.
constexpr DWORD kNetTextAt = 4, kNetTextDigits = 12, kNetTypeAt = 20, kNetModeAt = 24, kNetReturnAt = 28;
constexpr DWORD kNetMacInterface = 2;
constexpr DWORD kTrayNumberAt = 4, kTraySizeAt = 12, kTrayMediaAt = 16, kTrayValueAt = 20, kTrayOrientationAt = 88,
                kTrayColourAt = 96, kTraySecondSideAt = 104;
constexpr DWORD kNameOidArcs = (kBdcNameRecordBytes - kBdcNameOidOffset) / 2;
constexpr DWORD kMaxOidArcs = 255;
// Size of an entry's text field with its terminator, so 31 characters at most.
constexpr DWORD kEntryText = 32;

// Copies the bytes because a field in a byte record need not be aligned. Nothing checks the
// offset; the caller's record must reach at least four bytes past it.
DWORD U32(const void* record, DWORD at) {
  DWORD v;
  std::memcpy(&v, static_cast<const BYTE*>(record) + at, sizeof v);
  return v;
}
WORD U16(const void* record, DWORD at) {
  WORD v;
  std::memcpy(&v, static_cast<const BYTE*>(record) + at, sizeof v);
  return v;
}
const BYTE* Record(BdcList list, DWORD i, DWORD bytes) { return static_cast<const BYTE*>(list.records) + i * bytes; }

// Case-insensitive equality of `text` with a field of `bytes` that may lack its terminator.
bool FieldEquals(const BYTE* field, DWORD bytes, const char* text) {
  return win::FieldEqualNoCase(reinterpret_cast<const char*>(field), bytes, text, std::strlen(text) + 1);
}

// strncpy does not terminate a text that fills its limit; the cleared last byte does. Longer texts
// are cut to 31 characters, and null gives an empty field.
void SetText(char* field, const char* text) {
  std::memset(field, 0, kEntryText);
  if (text) std::strncpy(field, text, kEntryText - 1);
}

// The identifier arcs .1.3.6.1.4.1.<enterprise>.1.2.1.2.1.X.Y.Z of a model row.
constexpr DWORD kModelArcs = 15;
void ModelArcs(const ModelIdentifier& m, WORD arcs[kModelArcs]) {
  const WORD prefix[] = {1, 3, 6, 1, 4, 1, static_cast<WORD>(kSnmpEnterprise), 1, 2, 1, 2, 1};
  std::memcpy(arcs, prefix, sizeof prefix);
  arcs[12] = m.x;
  arcs[13] = m.y;
  arcs[14] = m.z;
}

// A zero mask means the row does not care about that group. Otherwise one shared bit is enough:
// mask 0x6 holds for value 0x2 but not for 0x9. All five groups must hold.
bool RuleHolds(const OptionRuleRow& r, const DeviceBits& b) {
  auto ok = [](DWORD mask, DWORD value) { return mask == 0 || (mask & value) != 0; };
  return ok(r.model, b.model) && ok(r.option, b.option) && ok(r.finisher, b.finisher) && ok(r.storage, b.storage) &&
         ok(r.mediaPath, b.mediaPath);
}

const char* Lookup(std::span<const CodeName> table, DWORD code) {
  for (const auto& row : table)
    if (row.code == code) return row.name;
  return nullptr;
}

}  // namespace

// Counts the arcs up to the first zero and compares only when there are exactly 15, so a longer
// identifier that begins with a model's arcs does not match.
DWORD Tr_ModelBits(const BYTE* nameRecord) {
  if (!nameRecord) return 0;
  WORD oid[kNameOidArcs];
  std::memcpy(oid, nameRecord + kBdcNameOidOffset, sizeof oid);
  DWORD length = 0;
  while (length < kMaxOidArcs && length < kNameOidArcs && oid[length] != 0) ++length;
  DWORD bits = 0;
  for (const auto& m : Tr_ModelIdentifiers()) {
    WORD arcs[kModelArcs];
    ModelArcs(m, arcs);
    if (length == kModelArcs && std::memcmp(arcs, oid, sizeof arcs) == 0) bits |= m.bit;
  }
  return bits;
}

// A bit is set only when exactly one record has the row's type and name. Two matching records
// leave it clear, just like none.
DWORD Tr_OptionBits(BdcList options) {
  DWORD bits = 0;
  for (const auto& row : Tr_OptionBitRows()) {
    DWORD matches = 0;
    for (DWORD i = 0; options.records && i < options.count; ++i) {
      const BYTE* r = Record(options, i, kBdcOptionRecordBytes);
      if (U32(r, kOptionTypeAt) == row.type && FieldEquals(r + kOptionNameAt, kOptionNameBytes, row.name)) ++matches;
    }
    if (matches == 1) bits |= row.bit;
  }
  return bits;
}

// One record must carry the whole mask by itself: for mask 0x6, records with 0x2 and 0x4 do not
// add up to a match.
DWORD Tr_FinisherBits(BdcList finishers) {
  DWORD bits = 0;
  for (const auto& row : Tr_FinisherBitRows())
    for (DWORD i = 0; finishers.records && i < finishers.count; ++i)
      if ((U32(Record(finishers, i, kBdcFinisherRecordBytes), kFinisherMaskAt) & row.mask) == row.mask) {
        bits |= row.bit;
        break;
      }
  return bits;
}

// Gives 1 for exactly one storage record, and 0 for none or for several.
DWORD Tr_StorageFlag(BdcList memory) {
  DWORD n = 0;
  for (DWORD i = 0; memory.records && i < memory.count; ++i)
    if (U32(Record(memory, i, kBdcMemoryRecordBytes), kMemoryTypeAt) == kMemoryStorageType) ++n;
  return n == 1;
}

// Turns the value into a one-bit mask for the rules, so a value of 0 (bit 0x1) stays distinct from
// a missing record (0).
DWORD Tr_MediaPathBits(const void* mediaPath) {
  if (!mediaPath) return 0;
  switch (U32(mediaPath, kMediaPathValueAt)) {
    case 0: return 0x1;
    case 1: return 0x2;
    default: return 0;
  }
}

DeviceBits Tr_DeviceBits(const BdcSession* s) {
  // The values are placed by position, so their order must follow the members of DeviceBits. The
  // session itself must not be null.
  return {Tr_ModelBits(s->name), Tr_OptionBits(s->options), Tr_FinisherBits(s->finishers), Tr_StorageFlag(s->memory),
          Tr_MediaPathBits(s->mediaPath)};
}

// Each rule set is a slice of the shared rule table: first 10 and count 3 mean rows 10, 11 and 12.
// The first row that holds wins, so a row with all masks zero ends the search and belongs last in
// its set. Once the option's set is found, no other set is tried.
const char* Tr_OptionValue(const char* option, const DeviceBits& bits) {
  if (!option) return nullptr;
  const auto rules = Tr_Rules();
  for (const auto& set : Tr_RuleSets()) {
    if (!win::StrEqualNoCase(set.option, option)) continue;
    for (DWORD i = 0; i < set.count; ++i)
      if (RuleHolds(rules[set.first + i], bits)) return rules[set.first + i].value;
    return nullptr;
  }
  return nullptr;
}

void Tr_FillOptionEntries(OptionEntry* entries, DWORD count, const DeviceBits& bits) {
  for (DWORD i = 0; entries && i < count; ++i) {
    // One byte longer than the field and zeroed, so a feature name that fills all 32 bytes is
    // still terminated.
    char key[kEntryText + 1] = {};
    std::memcpy(key, entries[i].feature, kEntryText);
    // The item is overwritten in any case; without a value it becomes empty.
    SetText(entries[i].item, Tr_OptionValue(key, bits));
  }
}

// Takes the rules for the entry's option in table order and uses the first that some network
// record satisfies. Unlike in Tr_FillOptionEntries, an entry for which no rule holds keeps the
// item it had.
void Tr_FillWlanEntries(OptionEntry* entries, DWORD count, BdcList network) {
  for (DWORD i = 0; entries && i < count; ++i) {
    char key[kEntryText + 1] = {};
    std::memcpy(key, entries[i].feature, kEntryText);
    for (const auto& rule : Tr_WlanRules()) {
      if (!win::StrEqualNoCase(rule.option, key)) continue;
      bool holds = false;
      for (DWORD n = 0; !holds && network.records && n < network.count; ++n) {
        const BYTE* r = Record(network, n, kBdcNetworkRecordBytes);
        const DWORD type = U32(r, kNetTypeAt);
        // A rule by type looks at every record, while the mode and return values count only in a
        // record of type kNetMacInterface.
        if (rule.field == kWlanByType) holds = type == rule.value;
        else if (type == kNetMacInterface)
          holds = U32(r, rule.field == kWlanByMode ? kNetModeAt : kNetReturnAt) == rule.value;
      }
      if (holds) {
        SetText(entries[i].item, rule.item);
        break;
      }
    }
  }
}

// The first record of the MAC interface type decides. If its text is empty or the buffer is too
// small, the result is FALSE with the buffer untouched, and later records are not tried.
BOOL Tr_MacAddressText(BdcList network, char* text, DWORD capacity) {
  for (DWORD n = 0; network.records && n < network.count; ++n) {
    const BYTE* r = Record(network, n, kBdcNetworkRecordBytes);
    if (U32(r, kNetTypeAt) != kNetMacInterface) continue;
    const void* end = std::memchr(r + kNetTextAt, 0, kNetTextDigits);
    const size_t digits = end ? static_cast<const BYTE*>(end) - (r + kNetTextAt) : kNetTextDigits;
    constexpr char kPrefix[] = "<BDC>";
    // sizeof kPrefix is 6, the five characters and the terminator, so 12 digits need 18 bytes.
    if (digits == 0 || !text || capacity < sizeof kPrefix + digits) return FALSE;
    std::memcpy(text, kPrefix, sizeof kPrefix - 1);
    std::memcpy(text + sizeof kPrefix - 1, r + kNetTextAt, digits);
    text[sizeof kPrefix - 1 + digits] = 0;
    return TRUE;
  }
  return FALSE;
}

// The fields start with the "Unknown" names, which stay when no tray matches. Once a tray is found
// each text is replaced, and a code missing from its table then gives an empty text, not
// "Unknown". The filled member is written only for a found tray.
void Tr_FillTrayMedia(TrayMediaEntry* entry, BdcList trays) {
  if (!entry) return;
  SetText(entry->size, "MediaTypeList_Size_Unknown");
  SetText(entry->orientation, "MediaTypeList_Orient_Unknown");
  SetText(entry->mediaType, "MediaTypeList_Type_Unknown");
  SetText(entry->weight, "MediaTypeList_Weight_Unknown");
  SetText(entry->colour, "MediaTypeList_Color_Unknown");
  SetText(entry->hole, "MediaTypeList_Hole_Unknown");
  const BYTE* found = nullptr;
  for (DWORD i = 0; !found && trays.records && i < trays.count; ++i) {
    const BYTE* r = Record(trays, i, kBdcInputTrayRecordBytes);
    // The record's number and the entry's tray name must meet in the same table row, which ties
    // the two together.
    for (const auto& t : Tr_TrayNumbers())
      if (t.number == U32(r, kTrayNumberAt) && FieldEquals(reinterpret_cast<const BYTE*>(entry->tray), kEntryText, t.tray))
        found = r;
  }
  if (!found) return;
  SetText(entry->size, Lookup(Tr_SizeNames(), U16(found, kTraySizeAt)));
  SetText(entry->orientation, Lookup(Tr_OrientationNames(), U32(found, kTrayOrientationAt)));
  const char* type = nullptr;
  // The flags say which columns of a row are compared. A row with none of them matches any tray,
  // so the order of the rows matters: the first match ends the search.
  for (const auto& row : Tr_MediaTypeRules()) {
    if ((row.flags & kMatchCode) && row.code != U32(found, kTrayMediaAt)) continue;
    if ((row.flags & kMatchColour) && row.colour != U32(found, kTrayColourAt)) continue;
    if ((row.flags & kMatchSecondSide) && row.secondSide != U32(found, kTraySecondSideAt)) continue;
    type = row.name.c_str();
    break;
  }
  SetText(entry->mediaType, type);
  SetText(entry->weight, nullptr);
  SetText(entry->colour, nullptr);
  SetText(entry->hole, nullptr);
  entry->filled = U16(found, kTrayValueAt);
}
