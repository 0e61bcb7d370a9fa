// Reading the status reply into a UsbStatusList (usb_status_list.h).
//
// The key names come first, through the profile reader into a buffer of 128 bytes that doubles
// while the reader fills it (it then answers size - 2); the doubling stops at the reply cap, past
// which no list of names can come from a reply that was let in. Each name (at most 255
// characters kept) is then looked up for its value (at most 255 characters, empty by default).
#include "usb_status_list.h"

#include <win/file.h>
#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kFirstNamesBytes = 128;
constexpr DWORD kFieldChars = 255;

struct GlobalBuffer {
  explicit GlobalBuffer(DWORD bytes) : h(GlobalAlloc(GHND, bytes)), p(h ? static_cast<char*>(GlobalLock(h)) : nullptr) {}
  ~GlobalBuffer() {
    if (h) {
      GlobalUnlock(h);
      GlobalFree(h);
    }
  }
  GlobalBuffer(const GlobalBuffer&) = delete;
  GlobalBuffer& operator=(const GlobalBuffer&) = delete;
  HGLOBAL h;
  char* p;
};

}  // namespace

UsbStatusList* Usb_ReadStatusReply(const char* path) {
  std::unique_ptr<GlobalBuffer> names;
  DWORD size = kFirstNamesBytes, got = 0;
  for (;;) {
    names = std::make_unique<GlobalBuffer>(size);
    if (!names->p) return nullptr;
    got = GetPrivateProfileStringA(kUsbStatusSection, nullptr, "", names->p, size, path);
    if (got != size - 2) break;
    if (size > kMaxUsbReplyBytes) return nullptr;
    size *= 2;
  }
  DWORD count = 0;
  for (const char* n = names->p; *n; n += std::strlen(n) + 1) ++count;
  uint32_t bytes = 0;
  if (!win::CheckedMulAdd(count, sizeof(UsbStatusRecord), sizeof(UsbStatusList), &bytes)) return nullptr;
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  auto* list = block ? static_cast<UsbStatusList*>(GlobalLock(block)) : nullptr;
  if (!list) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  list->records = reinterpret_cast<UsbStatusRecord*>(list + 1);
  list->count = count;
  DWORD i = 0;
  for (const char* n = names->p; *n; n += std::strlen(n) + 1, ++i) {
    UsbStatusRecord& r = list->records[i];
    std::memcpy(r.key, n, std::min<size_t>(std::strlen(n), kFieldChars));
    GetPrivateProfileStringA(kUsbStatusSection, n, "", r.value, kFieldChars + 1, path);
  }
  return list;
}

bool Usb_FieldIs(const char (&field)[256], const char* text) {
  const size_t n = win::StrLenBounded(field, sizeof field);
  return n == std::strlen(text) && std::memcmp(field, text, n) == 0;
}

bool Usb_HasRecord(const UsbStatusList* list, const char* key, const char* value) {
  for (DWORD i = 0; list && i < list->count; ++i)
    if (Usb_FieldIs(list->records[i].key, key) && Usb_FieldIs(list->records[i].value, value)) return true;
  return false;
}

void Usb_FreeStatusList(UsbStatusList* list) {
  if (!list) return;
  if (HGLOBAL h = GlobalHandle(list)) {
    GlobalUnlock(h);
    GlobalFree(h);
  }
}
