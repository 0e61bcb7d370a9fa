// The job-control record's stored image: one table per entry type maps each in-memory field to
// its place in the stored entry, and both the writer and the reader walk the same tables.
#include "auth/control_info.h"

#include "auth/record_slot.h"
#include "auth/user_auth_settings.h"
#include "secret_wipe.h"
#include "vendor_name.h"

#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using ctlimage::kPayloadAt;

enum class Kind : uint8_t {
  kBytes,    // `width` bytes copied as they are
  kText,     // a text of `width` bytes into a slot; `readChars` come back
  kU32,      // a u32 as unsigned decimal text in a slot
  kFlag,     // a u8 as decimal text; any non-zero number reads back as 1
  kYear,     // an i16 as signed decimal text
  kOptions,  // an option list
};

struct FieldMap {
  Kind kind;
  uint16_t mem;        // offset in ControlInfoEntry
  uint16_t width;      // bytes of the in-memory field
  uint16_t readChars;  // characters a text keeps when read back
  uint16_t stored;     // offset in the stored entry
  uint16_t capacity;   // slot capacity
  uint16_t lengthAt;   // offset of the slot's u16 length in the stored entry
};

#define MEM(field) static_cast<uint16_t>(offsetof(ControlInfoEntry, field))
#define WIDTH(field) static_cast<uint16_t>(sizeof(ControlInfoEntry::field))

constexpr FieldMap Bytes(uint16_t mem, uint16_t width, uint16_t stored) { return {Kind::kBytes, mem, width, 0, stored, 0, 0}; }
constexpr FieldMap Text(uint16_t mem, uint16_t width, uint16_t readChars, uint16_t stored, uint16_t capacity,
                        uint16_t lengthAt) {
  return {Kind::kText, mem, width, readChars, stored, capacity, lengthAt};
}
constexpr FieldMap Number(Kind kind, uint16_t mem, uint16_t stored, uint16_t capacity, uint16_t lengthAt) {
  return {kind, mem, 0, 0, stored, capacity, lengthAt};
}
constexpr uint16_t P(uint16_t n) { return static_cast<uint16_t>(kPayloadAt + n); }

// Every entry: header, texts, option bytes and the type.
constexpr FieldMap kCommon[] = {
    Bytes(MEM(header), 1, 0),
    Text(MEM(firstText), WIDTH(firstText), 63, 1, 81, 82),
    Text(MEM(secondText), WIDTH(secondText), 255, 84, 273, 358),
    Text(MEM(key), WIDTH(key), 31, 360, 49, 410),
    Bytes(MEM(option1), 1, 412),
    Text(MEM(shortText), WIDTH(shortText), 7, 414, 17, 432),
    Bytes(MEM(option2), 1, 434),
    Bytes(MEM(type), 1, 435),
};
constexpr FieldMap kType1[] = {
    Text(MEM(t1.text), 256, 255, P(0), 401, P(402)),
    Bytes(MEM(t1.extra), 4, P(404)),
};
constexpr FieldMap kType2[] = {
    Number(Kind::kU32, MEM(t2.number), P(0), 33, P(34)),
    Bytes(MEM(t2.byte1), 1, P(36)),
    Bytes(MEM(t2.byte2), 1, P(37)),
    Bytes(MEM(t2.value1), 4, P(40)),
    Bytes(MEM(t2.value2), 4, P(44)),
};
constexpr FieldMap kType3[] = {
    Number(Kind::kFlag, MEM(t3.flag), P(0), 17, P(18)),
    Text(MEM(t3.text1), 32, 31, P(20), 49, P(70)),
    Text(MEM(t3.text2), 33, 31, P(72), 49, P(122)),
};
// Seven 20-byte fields: a 17-byte slot, a zero byte and the u16 length.
constexpr FieldMap kType4[] = {
    Number(Kind::kYear, MEM(t4.year), P(0), 17, P(18)),
    Text(MEM(t4.month), 8, 7, P(20), 17, P(38)),
    Text(MEM(t4.day), 8, 7, P(40), 17, P(58)),
    Text(MEM(t4.hour), 8, 7, P(60), 17, P(78)),
    Text(MEM(t4.minute), 8, 7, P(80), 17, P(98)),
    Text(MEM(t4.zoneHours), 8, 7, P(100), 17, P(118)),
    Text(MEM(t4.zoneMinutes), 8, 7, P(120), 17, P(138)),
    Bytes(MEM(t4.kind), 1, P(140)),
    Bytes(MEM(t4.blank), 1, P(141)),
};
constexpr FieldMap kType5[] = {
    Text(MEM(t5.text), 256, 255, P(0), 401, P(402)),
};
constexpr FieldMap kType6[] = {
    Text(MEM(t6.current), 32, 31, P(0), 49, P(50)),
    Bytes(MEM(t6.flag), 1, P(52)),
    {Kind::kOptions, MEM(t6.options), 0, 0, P(54), 0, 0},
};
constexpr auto kType7 = [] {
  std::array<FieldMap, 3 + kControlType7Texts> t{};
  t[0] = Bytes(MEM(t7.byte0), 1, P(0));
  for (uint16_t i = 0; i < kControlType7Texts; ++i)
    t[1 + i] = Text(static_cast<uint16_t>(MEM(t7.texts) + 32 * i), 32, 31, P(static_cast<uint16_t>(1 + 49 * i)), 49,
                    P(static_cast<uint16_t>(982 + 2 * i)));
  t[1 + kControlType7Texts] = Bytes(MEM(t7.byte1), 1, P(1022));
  t[2 + kControlType7Texts] = {Kind::kOptions, MEM(t7.options), 0, 0, P(1024), 0, 0};
  return t;
}();
constexpr std::array<FieldMap, 5> TextChoice(uint16_t at) {
  return {Text(at, 256, 255, P(0), 401, P(402)), Bytes(static_cast<uint16_t>(at + 256), 1, P(404)),
          Text(static_cast<uint16_t>(at + 257), 32, 31, P(406), 49, P(456)),
          Text(static_cast<uint16_t>(at + 289), 16, 15, P(458), 33, P(492)),
          Bytes(static_cast<uint16_t>(at + 305), 3, P(494))};
}
constexpr auto kType9 = TextChoice(MEM(t9));
constexpr auto kType10 = TextChoice(MEM(t10));
static_assert(offsetof(ControlTextChoice, flag) == 256 && offsetof(ControlTextChoice, text32) == 257);
static_assert(offsetof(ControlTextChoice, text16) == 289 && offsetof(ControlTextChoice, extra) == 305);

// The items of an option list: offsets within the list, in memory and stored.
constexpr DWORD kOptionItemsAt = 1;
constexpr DWORD kStoredOptionItemsAt = 2;
constexpr DWORD kStoredOptionItemBytes = 200;
constexpr FieldMap kOptionItem[] = {
    Text(0, 32, 31, 0, 49, 50),
    Text(32, 136, 127, 52, 145, 198),
};

#undef MEM
#undef WIDTH

struct FieldTable {
  const FieldMap* fields;
  size_t count;
};
template <size_t N>
constexpr FieldTable Of(const FieldMap (&t)[N]) {
  return {t, N};
}
template <size_t N>
constexpr FieldTable Of(const std::array<FieldMap, N>& t) {
  return {t.data(), N};
}

// The payload of each type; type 8 and unknown types have none.
FieldTable PayloadOf(BYTE type) {
  switch (type) {
    case 1: return Of(kType1);
    case 2: return Of(kType2);
    case 3: return Of(kType3);
    case 4: return Of(kType4);
    case 5: return Of(kType5);
    case 6: return Of(kType6);
    case 7: return Of(kType7);
    case 9: return Of(kType9);
    case 10: return Of(kType10);
    default: return {nullptr, 0};
  }
}

// One direction of the mapping per call: from a record into an image, or back.
class Mapper {
 public:
  explicit Mapper(HANDLE printer) : printer_(printer) {}

  bool Store(const FieldTable& table, const BYTE* mem, BYTE* stored) {
    for (size_t i = 0; i < table.count; ++i) {
      if (!StoreField(table.fields[i], mem, stored)) return false;
    }
    return true;
  }
  bool Load(const FieldTable& table, const BYTE* stored, BYTE* mem) {
    for (size_t i = 0; i < table.count; ++i) {
      if (!LoadField(table.fields[i], stored, mem)) return false;
    }
    return true;
  }

 private:
  bool StoreField(const FieldMap& f, const BYTE* mem, BYTE* stored) {
    char number[24] = {};
    switch (f.kind) {
      case Kind::kBytes: std::memcpy(stored + f.stored, mem + f.mem, f.width); return true;
      case Kind::kText:
        return slot::Write(printer_, reinterpret_cast<const char*>(mem + f.mem), f.width, stored + f.stored,
                           f.capacity, stored + f.lengthAt);
      case Kind::kU32: {
        DWORD v;
        std::memcpy(&v, mem + f.mem, sizeof v);
        slot::FormatUnsigned(number, sizeof number, v);
        break;
      }
      case Kind::kFlag: slot::FormatUnsigned(number, sizeof number, mem[f.mem]); break;
      case Kind::kYear: {
        SHORT v;
        std::memcpy(&v, mem + f.mem, sizeof v);
        slot::FormatSigned(number, sizeof number, v);
        break;
      }
      case Kind::kOptions: return StoreOptions(mem + f.mem, stored + f.stored);
    }
    return slot::Write(printer_, number, sizeof number, stored + f.stored, f.capacity, stored + f.lengthAt);
  }

  bool LoadField(const FieldMap& f, const BYTE* stored, BYTE* mem) {
    char number[24] = {};
    switch (f.kind) {
      case Kind::kBytes: std::memcpy(mem + f.mem, stored + f.stored, f.width); return true;
      case Kind::kText:
        return slot::Read(printer_, stored + f.stored, f.capacity, stored + f.lengthAt,
                          reinterpret_cast<char*>(mem + f.mem), f.width, f.readChars);
      case Kind::kOptions: return LoadOptions(stored + f.stored, mem + f.mem);
      default: break;
    }
    if (!slot::Read(printer_, stored + f.stored, f.capacity, stored + f.lengthAt, number, sizeof number,
                    sizeof number - 1))
      return false;
    const int64_t v = slot::ParseDecimal(number);
    if (f.kind == Kind::kU32) {
      const DWORD u = static_cast<DWORD>(v);
      std::memcpy(mem + f.mem, &u, sizeof u);
    } else if (f.kind == Kind::kFlag) {
      mem[f.mem] = v != 0 ? 1 : 0;
    } else {
      const SHORT s = static_cast<SHORT>(v);
      std::memcpy(mem + f.mem, &s, sizeof s);
    }
    return true;
  }

  bool StoreOptions(const BYTE* list, BYTE* stored) {
    const BYTE count = std::min<BYTE>(list[0], kControlOptionSlots);
    stored[0] = count;
    for (DWORD i = 0; i < count; ++i) {
      if (!Store(Of(kOptionItem), list + kOptionItemsAt + i * sizeof(ControlOptionItem),
                 stored + kStoredOptionItemsAt + i * kStoredOptionItemBytes))
        return false;
    }
    return true;
  }
  bool LoadOptions(const BYTE* stored, BYTE* list) {
    const BYTE count = stored[0];
    if (count > kControlOptionSlots) return false;  // never written so
    list[0] = count;
    for (DWORD i = 0; i < count; ++i) {
      if (!Load(Of(kOptionItem), stored + kStoredOptionItemsAt + i * kStoredOptionItemBytes,
                list + kOptionItemsAt + i * sizeof(ControlOptionItem)))
        return false;
    }
    return true;
  }

  HANDLE printer_;
};
static_assert(kStoredOptionItemsAt + kControlOptionSlots * kStoredOptionItemBytes == ctlimage::kOptionListBytes);

// The name: up to 31 characters and a terminator, plain.
void CopyName(char* to, const char* from) {
  const size_t n = win::StrLenBounded(from, ctlimage::kNameBytes - 1);
  std::memset(to, 0, ctlimage::kNameBytes);
  std::memcpy(to, from, n);
}

// Characters of the trailing text kept by the reader.
constexpr size_t kTrailingReadChars = 31;

ControlImageState Parse(HANDLE printer, const BYTE* image, ControlInfoRecord* r, DWORD* renewal) {
  using namespace ctlimage;
  double version;
  std::memcpy(&version, image + kVersionAt, sizeof version);
  if (std::memcmp(image + kMagicAt, kMagic, sizeof kMagic) != 0 || version != kVersion)
    return ControlImageState::kWrongFormat;
  if (renewal) std::memcpy(renewal, image + kRenewalAt, sizeof *renewal);
  SHORT count;
  std::memcpy(&count, image + kCountAt, sizeof count);
  if (count < 0 || count > static_cast<SHORT>(kControlEntrySlots)) return ControlImageState::kCorrupt;
  CopyName(r->name, reinterpret_cast<const char*>(image + kNameAt));
  r->count = count;
  Mapper mapper(printer);
  const DWORD stored = std::min<DWORD>(static_cast<DWORD>(count), kEntrySlots);
  for (DWORD i = 0; i < stored; ++i) {
    const BYTE* from = image + kEntriesAt + i * kEntryBytes;
    BYTE* to = reinterpret_cast<BYTE*>(&r->entries[i]);
    if (!mapper.Load(Of(kCommon), from, to) || !mapper.Load(PayloadOf(r->entries[i].type), from, to))
      return ControlImageState::kCorrupt;
  }
  if (!slot::Read(printer, image + kTrailingAt, kTrailingCapacity, image + kTrailingLengthAt, r->trailing,
                  sizeof r->trailing, kTrailingReadChars))
    return ControlImageState::kCorrupt;
  return ControlImageState::kValid;
}

constexpr const char16_t* kValueName = u"ControlInfo";

}  // namespace

ControlInfoRecord* Usr_AllocControlInfo() {
  return static_cast<ControlInfoRecord*>(GlobalAlloc(GPTR, sizeof(ControlInfoRecord)));
}

void Usr_FreeControlInfo(ControlInfoRecord* r) {
  if (!r) return;
  device::SecureWipe(r, sizeof *r);
  GlobalFree(r);
}

BOOL Ctl_BuildImage(HANDLE printer, DWORD renewal, const ControlInfoRecord& r, BYTE* image) {
  using namespace ctlimage;
  if (!image) return FALSE;
  std::memset(image, 0, kBytes);
  std::memcpy(image + kMagicAt, kMagic, sizeof kMagic);
  std::memcpy(image + kVersionAt, &kVersion, sizeof kVersion);
  std::memcpy(image + kRenewalAt, &renewal, sizeof renewal);
  CopyName(reinterpret_cast<char*>(image + kNameAt), r.name);
  // The record holds 100 entries at most; a negative count is none.
  const SHORT count = std::clamp<SHORT>(r.count, 0, static_cast<SHORT>(kControlEntrySlots));
  std::memcpy(image + kCountAt, &count, sizeof count);
  Mapper mapper(printer);
  bool ok = true;
  const DWORD stored = std::min<DWORD>(static_cast<DWORD>(count), kEntrySlots);
  for (DWORD i = 0; ok && i < stored; ++i) {
    const BYTE* from = reinterpret_cast<const BYTE*>(&r.entries[i]);
    BYTE* to = image + kEntriesAt + i * kEntryBytes;
    ok = mapper.Store(Of(kCommon), from, to) && mapper.Store(PayloadOf(r.entries[i].type), from, to);
  }
  ok = ok && slot::Write(printer, r.trailing, sizeof r.trailing, image + kTrailingAt, kTrailingCapacity,
                         image + kTrailingLengthAt);
  if (!ok) device::SecureWipe(image, kBytes);  // a failed cipher may have left plaintext
  return ok ? TRUE : FALSE;
}

ControlImageState Ctl_ParseImage(HANDLE printer, const BYTE* image, DWORD size, ControlInfoRecord* record,
                                 DWORD* renewal) {
  if (!image || size != ctlimage::kBytes) return ControlImageState::kWrongSize;
  // Read into a record of its own, so that the caller's is changed only by a valid image.
  ControlInfoRecord* r = Usr_AllocControlInfo();
  if (!r) return ControlImageState::kCorrupt;
  const ControlImageState state = Parse(printer, image, r, renewal);
  if (record && state == ControlImageState::kValid) std::memcpy(record, r, sizeof *r);
  Usr_FreeControlInfo(r);
  return state;
}

BOOL Usr_WriteControlInfo(HANDLE printer, DWORD renewal, const ControlInfoRecord* record) {
  if (!record) return FALSE;
  device::SecretBuffer image(ctlimage::kBytes);
  if (!image.ok() || !Ctl_BuildImage(printer, renewal, *record, image.data())) return FALSE;
  return Usr_WriteMiddleServerValue(printer, VendorDisplayName, kValueName, image.data(), ctlimage::kBytes);
}

BOOL Usr_ReadControlInfo(HANDLE printer, ControlInfoRecord* record) {
  if (Usr_MiddleServerValueSize(printer, VendorDisplayName, kValueName) != ctlimage::kBytes) return FALSE;
  device::SecretBuffer image(ctlimage::kBytes);
  if (!image.ok() ||
      !Usr_ReadMiddleServerValue(printer, VendorDisplayName, kValueName, image.data(), ctlimage::kBytes))
    return FALSE;
  const ControlImageState state = Ctl_ParseImage(printer, image.data(), ctlimage::kBytes, record, nullptr);
  if (state == ControlImageState::kWrongFormat) Usr_DeleteRenewalFlag(printer, VendorDisplayName);
  return state == ControlImageState::kValid ? TRUE : FALSE;
}

void Usr_DeleteControlInfo(HANDLE printer) { Usr_DeleteMiddleServerValue(printer, VendorDisplayName, kValueName); }
