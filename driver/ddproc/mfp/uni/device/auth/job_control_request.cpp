// From the stored interim form to the request tree: decipher a copy of every value slot, then
// copy keys and values into text blocks.
#include "auth/job_control_request.h"

#include "auth/interim_form.h"
#include "auth/record_slot.h"
#include "secret_wipe.h"

#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A value text of an entry, deciphered; `ok` is false when its slot is refused.
struct DecipheredSlot {
  char text[interim::kTextCapacity + 1] = {};
  ~DecipheredSlot() { device::SecureWipe(text, sizeof text); }
};

bool ReadSlot(HANDLE printer, const BYTE* entry, DWORD at, DWORD capacity, DWORD lengthAt, DecipheredSlot* out) {
  return slot::Read(printer, entry + at, capacity, entry + lengthAt, out->text, sizeof out->text, capacity - 1);
}

// A locked global block holding a NUL-terminated copy of `length` bytes (the request's texts).
char* CopyText(const char* text, size_t length) {
  HGLOBAL block = GlobalAlloc(GHND, length + 2);
  if (!block) return nullptr;
  char* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, text, length);
  return p;
}

void FreeText(char* text) {
  if (!text) return;
  HGLOBAL block = GlobalHandle(text);
  // The block may hold a value that was deciphered: wipe it first.
  device::SecureWipe(text, GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
}

// A field of a date: its number, and whether its text is empty.
struct DateField {
  int64_t value;
  bool empty;
};

DateField ReadDateField(const BYTE* entry, DWORD i) {
  const char* text = reinterpret_cast<const char*>(entry + interim::kDateFieldAt[i]);
  const size_t n = win::StrLenBounded(text, interim::kDateFieldCapacity);
  const std::string s(text, n);
  return {std::clamp<int64_t>(slot::ParseDecimal(s.c_str()), INT32_MIN, INT32_MAX), n == 0};
}

// "%0*.*d" of a value with width and precision `digits`: at least that many digits, the sign
// before them, and nothing at all for a 0 with no digits.
std::string Printed(int64_t value, int digits) {
  if (digits == 0 && value == 0) return {};
  std::string d = std::to_string(value < 0 ? -value : value);
  if (d.size() < static_cast<size_t>(digits)) d.insert(0, digits - d.size(), '0');
  return value < 0 ? "-" + d : d;
}

}  // namespace

void Usr_FormatDateTime(const BYTE* entry, char* out, size_t capacity) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  if (!entry) return;
  std::string f[interim::kDateFieldCount];
  int64_t v[interim::kDateFieldCount];
  bool hoursTextNegative = false;
  for (DWORD i = 0; i < interim::kDateFieldCount; ++i) {
    const DateField field = ReadDateField(entry, i);
    v[i] = field.value;
    f[i] = Printed(field.value, field.empty ? 0 : (i == 0 ? 4 : 2));
    if (i == 5) hoursTextNegative = entry[interim::kDateFieldAt[5]] == '-';
  }
  auto digitsOf = [&](DWORD i) { return ReadDateField(entry, i).empty ? 0 : 2; };
  std::string text;
  const std::string date = f[0] + "," + f[1] + "," + f[2];
  switch (entry[interim::kDateKindAt]) {
    case 1: text = date + "," + f[3] + "," + f[4] + ",,"; break;
    case 2: text = date + ",,,,"; break;
    case 3: text = ",,," + f[3] + "," + f[4] + ",,"; break;
    case 4: {
      const std::string head = date + "," + f[3] + "," + f[4] + ",";
      if (v[5] < 0) {
        const std::string hours = "-" + Printed(-v[5], digitsOf(5));
        text = head + hours + "," + (v[6] != 0 ? "-" : "") + f[6];
      } else if (v[5] == 0 && hoursTextNegative && v[6] != 0) {
        text = head + f[5] + ",-" + f[6];
      } else {
        text = head + f[5] + "," + f[6];
      }
      break;
    }
    default: break;
  }
  win::StrCopy(out, capacity, text.substr(0, capacity - 1).c_str());
}

JobControlRequest* Usr_BuildJobControlRequest(HANDLE printer, const BYTE* form) {
  if (!form) return nullptr;
  SHORT count;
  std::memcpy(&count, form + interim::kCountAt, sizeof count);
  if (count < 0 || count > static_cast<SHORT>(interim::kEntrySlots)) return nullptr;  // never written so

  HGLOBAL block = GlobalAlloc(GHND, sizeof(JobControlRequest));
  auto* request = block ? static_cast<JobControlRequest*>(GlobalLock(block)) : nullptr;
  if (!request) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  const char* trailing = reinterpret_cast<const char*>(form + interim::kTrailingAt);
  request->trailing = CopyText(trailing, win::StrLenBounded(trailing, interim::kTrailingBytes));
  bool ok = request->trailing != nullptr;
  for (SHORT i = 0; ok && i < count; ++i) {
    const BYTE* entry = form + interim::kEntriesAt + i * interim::kEntryBytes;
    JobControlEntry& out = request->entries[i];
    const char* key = reinterpret_cast<const char*>(entry + interim::kKeyAt);
    out.key = CopyText(key, win::StrLenBounded(key, interim::kKeyBytes));
    ok = out.key != nullptr;
    if (!ok) break;
    DecipheredSlot value;
    std::string text;
    const BYTE type = entry[interim::kTypeAt];
    switch (type) {
      case 1: case 5: case 9: case 10:
        ok = ReadSlot(printer, entry, interim::kTextAt, interim::kTextCapacity, interim::kTextLengthAt, &value);
        text = value.text;
        break;
      case 6:
        ok = ReadSlot(printer, entry, interim::kChoiceAt, interim::kChoiceCapacity, interim::kChoiceLengthAt, &value);
        text = value.text;
        break;
      case 2:
      case 3: {
        ok = ReadSlot(printer, entry, interim::kNumberAt, interim::kNumberCapacity, interim::kNumberLengthAt, &value);
        const int64_t number = slot::ParseDecimal(value.text);
        // Unsigned 32-bit decimal: values from 2^31 on stay positive.
        text = type == 2 ? std::to_string(static_cast<uint32_t>(number)) : (number != 0 ? "true" : "false");
        break;
      }
      case 4: {
        BYTE fields[interim::kEntryBytes];
        std::memcpy(fields, entry, sizeof fields);
        for (DWORD f = 0; ok && f < interim::kDateFieldCount; ++f) {
          DecipheredSlot field;
          ok = ReadSlot(printer, entry, interim::kDateFieldAt[f], interim::kDateFieldCapacity,
                        interim::kDateLengthAt[f], &field);
          std::memcpy(fields + interim::kDateFieldAt[f], field.text, interim::kDateFieldCapacity);
        }
        char date[128] = {};
        if (ok) Usr_FormatDateTime(fields, date, sizeof date);
        device::SecureWipe(fields, sizeof fields);
        text = date;
        break;
      }
      default: continue;  // types 7 and 8: no value
    }
    if (ok) {
      out.values[0] = CopyText(text.data(), text.size());
      ok = out.values[0] != nullptr;
      out.valueCount = 1;
    }
    device::SecureWipe(text.data(), text.size());
  }
  if (!ok) {
    Usr_FreeJobControlRequest(request);
    return nullptr;
  }
  request->count = count;
  return request;
}

void Usr_FreeJobControlRequest(JobControlRequest* request) {
  if (!request) return;
  FreeText(request->trailing);
  for (JobControlEntry& e : request->entries) {
    FreeText(e.key);
    for (char* v : e.values) FreeText(v);
  }
  HGLOBAL block = GlobalHandle(request);
  GlobalUnlock(block);
  GlobalFree(block);
}
