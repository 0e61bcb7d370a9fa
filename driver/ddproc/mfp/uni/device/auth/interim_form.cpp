// Building the interim form from the job-control record: the entry list, then one value per entry
// by its type, enciphered into the form's slots.
#include "auth/interim_form.h"

#include "auth/record_slot.h"
#include "secret_wipe.h"

#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A device text of a fixed field, measured within the field and terminated.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, win::StrLenBounded(field, N));
}

const void* PayloadOf(const ControlInfoEntry& e) {
  switch (e.type) {
    case 1: return &e.t1;
    case 2: return &e.t2;
    case 3: return &e.t3;
    case 4: return &e.t4;
    case 5: return &e.t5;
    case 6: return &e.t6;
    case 9: return &e.t9;
    case 10: return &e.t10;
    default: return nullptr;
  }
}

int Clamp(int64_t v, int low, int high) { return static_cast<int>(std::clamp<int64_t>(v, low, high)); }

class FormWriter {
 public:
  FormWriter(HANDLE printer, BYTE* entry) : printer_(printer), entry_(entry) {}

  bool Text(const std::string& text, DWORD at, DWORD capacity, DWORD lengthAt) {
    return slot::Write(printer_, text.c_str(), text.size(), entry_ + at, capacity, entry_ + lengthAt);
  }
  bool Number(uint32_t value) {
    char digits[24];
    slot::FormatUnsigned(digits, sizeof digits, value);
    return Text(digits, interim::kNumberAt, interim::kNumberCapacity, interim::kNumberLengthAt);
  }

  bool DateAndTime(const ControlInfoEntry& e) {
    const auto& d = e.t4;
    entry_[interim::kDateKindAt] = d.kind;
    bool negative = false;
    const int zoneMinutes = Usr_ZoneMinutes(static_cast<int>(slot::ParseDecimal(FieldText(d.zoneMinutes).c_str())),
                                            &negative);
    std::string hoursText = FieldText(d.zoneHours);
    if (!hoursText.empty() && hoursText[0] == '+') hoursText.erase(0, 1);
    const int zoneHours = Clamp(slot::ParseDecimal(hoursText.c_str()), -12, 13);
    const int values[interim::kDateFieldCount] = {
        Clamp(d.year, 0, 9999),
        Clamp(slot::ParseDecimal(FieldText(d.month).c_str()), 1, 12),
        Clamp(slot::ParseDecimal(FieldText(d.day).c_str()), 1, 31),
        Clamp(slot::ParseDecimal(FieldText(d.hour).c_str()), 0, 23),
        Clamp(slot::ParseDecimal(FieldText(d.minute).c_str()), 0, 59),
        zoneHours,
        zoneMinutes,
    };
    for (DWORD i = 0; i < interim::kDateFieldCount; ++i) {
      char text[24] = {};
      if (d.blank != 1) {
        if (i == 5 && zoneHours == 0 && negative) win::FormatA(text, sizeof text, "-%d", 0);
        else slot::FormatSigned(text, sizeof text, values[i]);
      }
      if (!Text(text, interim::kDateFieldAt[i], interim::kDateFieldCapacity, interim::kDateLengthAt[i]))
        return false;
    }
    return true;
  }

  bool Choice(const ControlInfoEntry& e) {
    const auto& c = e.t6;
    char16_t current[33] = {};
    Usr_Utf8ToWide(c.current, sizeof c.current, current, 33);
    const BYTE count = std::min<BYTE>(c.options.count, kControlOptionSlots);
    for (BYTE i = 0; i < count; ++i) {
      char16_t name[33] = {};
      Usr_Utf8ToWide(c.options.items[i].name, sizeof c.options.items[i].name, name, 33);
      if (!win::StrEqualNoCase(name, current)) continue;
      const DWORD matched = 1;
      std::memcpy(entry_ + interim::kChoiceMatchedAt, &matched, sizeof matched);
      return Text(FieldText(c.options.items[i].name), interim::kChoiceAt, interim::kChoiceCapacity,
                  interim::kChoiceLengthAt);
    }
    return true;  // no match: the slot stays empty, the flag 0
  }

  bool Value(const ControlInfoEntry& e) {
    switch (e.type) {
      case 1: return Text(FieldText(e.t1.text), interim::kTextAt, interim::kTextCapacity, interim::kTextLengthAt);
      case 5: return Text(FieldText(e.t5.text), interim::kTextAt, interim::kTextCapacity, interim::kTextLengthAt);
      case 9: return Text(FieldText(e.t9.text), interim::kTextAt, interim::kTextCapacity, interim::kTextLengthAt);
      case 10: return Text(FieldText(e.t10.text), interim::kTextAt, interim::kTextCapacity, interim::kTextLengthAt);
      case 2: return Number(e.t2.number);
      case 3: return Number(e.t3.flag);
      case 4: return DateAndTime(e);
      case 6: return Choice(e);
      default: return true;  // types 7 and 8 carry no value
    }
  }

 private:
  HANDLE printer_;
  BYTE* entry_;
};

}  // namespace

int Usr_ZoneMinutes(int m, bool* negative) {
  if (negative) *negative = false;
  if (m >= 16 && m <= 45) return 30;
  if (m >= -45 && m <= -16) {
    if (negative) *negative = true;
    return 30;
  }
  return 0;
}

size_t Usr_Utf8ToWide(const char* text, size_t textBytes, char16_t* out, size_t chars) {
  if (!out || chars == 0) return 0;
  out[0] = 0;
  if (!text) return 0;
  constexpr size_t kMaxChars = 260;
  std::u16string wide = win::Utf8ToUtf16(std::string_view(text, win::StrLenBounded(text, textBytes)));
  const size_t n = std::min({wide.size(), kMaxChars, chars - 1});
  std::memcpy(out, wide.data(), n * sizeof(char16_t));
  out[n] = 0;
  return n;
}

size_t Usr_WideToUtf8(const char16_t* text, char* out, size_t bytes) {
  if (!out || bytes == 0) return 0;
  out[0] = 0;
  if (!text) return 0;
  const std::string utf8 = win::Utf16ToUtf8(text);
  size_t n = std::min(utf8.size(), bytes - 1);
  while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;  // whole characters
  std::memcpy(out, utf8.data(), n);
  out[n] = 0;
  return n;
}

BOOL Usr_ListControlEntries(const ControlInfoRecord* r, ControlEntryNode** head) {
  if (!head) return FALSE;
  *head = nullptr;
  if (!r) return FALSE;
  const int count = std::clamp<int>(r->count, 0, kControlEntrySlots);
  ControlEntryNode** tail = head;
  for (int i = 0; i < count; ++i) {
    auto* node = static_cast<ControlEntryNode*>(GlobalAlloc(GPTR, sizeof(ControlEntryNode)));
    if (!node) {
      Usr_FreeControlEntries(*head);
      *head = nullptr;
      return FALSE;
    }
    const ControlInfoEntry& e = r->entries[i];
    node->type = e.type;
    node->firstText = e.firstText;
    node->entry = &e;
    node->payload = PayloadOf(e);
    *tail = node;
    tail = &node->next;
  }
  return TRUE;
}

void Usr_FreeControlEntries(ControlEntryNode* head) {
  while (head) {
    ControlEntryNode* next = head->next;
    GlobalFree(head);
    head = next;
  }
}

BOOL Usr_BuildInterimForm(HANDLE printer, const ControlInfoRecord* r, BYTE* form, const ControlEntryNode* list) {
  if (!r || !form) return FALSE;
  std::memset(form, 0, kInterimFormBytes);
  std::memcpy(form + interim::kTrailingAt, r->trailing, interim::kTrailingBytes);
  std::memcpy(form + interim::kNameAt, r->name, win::StrLenBounded(r->name, interim::kNameBytes - 1));
  WORD written = 0;
  for (const ControlEntryNode* n = list; n && written < interim::kEntrySlots; n = n->next, ++written) {
    BYTE* entry = form + interim::kEntriesAt + written * interim::kEntryBytes;
    std::memcpy(entry + interim::kKeyAt, n->entry->key, interim::kKeyBytes);
    entry[interim::kTypeAt] = n->entry->type;
    if (!FormWriter(printer, entry).Value(*n->entry)) {
      device::SecureWipe(form, kInterimFormBytes);  // a failed cipher may have left plaintext
      return FALSE;
    }
  }
  std::memcpy(form + interim::kCountAt, &written, sizeof written);
  return TRUE;
}

BOOL Usr_RebuildInterimUI(HANDLE printer, LPCWSTR vendor, const ControlInfoRecord* r) {
  ControlEntryNode* list = nullptr;
  if (!Usr_ListControlEntries(r, &list)) return FALSE;
  if (!list) return TRUE;
  device::SecretBuffer form(kInterimFormBytes);
  const BOOL built = form.ok() && Usr_BuildInterimForm(printer, r, form.data(), list);
  Usr_FreeControlEntries(list);
  if (!built) return FALSE;
  Usr_WriteInterimUI(printer, vendor, form.data());
  Usr_WriteInterimUITmp(printer, vendor, form.data());
  return TRUE;
}
