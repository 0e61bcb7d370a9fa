// Feeds arbitrary stored values to the readers of the MAC address and the SNMP community. Byte 0
// picks the cipher the model chose (plain, DES or AES with the deployment's sample keys) and the
// output capacity; the rest is the value as the queue's printer data holds it. Every tag's form is
// asked, and the community read, each into a buffer with a guard behind its capacity.
#include "backend/wake_on_call.h"
#include "cipher_keys.h"
#include "cipher_settings.h"

#include <win/text.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Guarded(DWORD capacity, void (*read)(char* out, DWORD capacity, const void* arg), const void* arg) {
  char out[128];
  std::memset(out, '#', sizeof out);
  read(out, capacity, arg);
  if (out[capacity] != '#' || std::memchr(out, 0, capacity) == nullptr) std::abort();
}

struct Stored {
  const uint8_t* data;
  DWORD size;
  const char* tag;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keys =
      device::CipherKeys_LoadFile(win::Utf8ToUtf16(VLDR_SAMPLE_KEYS).c_str()).error == device::KeyFileError::kNone;
  if (!keys) std::abort();
  if (size == 0) return 0;
  const uint32_t mode = data[0] % 3;
  Cry_SetCipherSettings({mode, mode == kCipherDes ? 1 : 0, 0});
  const DWORD capacity = 1 + (data[0] / 3) % 100;
  for (const char* tag : {kMacTagBdc, kMacTagUi, "raw"}) {
    const Stored s{data + 1, static_cast<DWORD>(size - 1), tag};
    Guarded(capacity, [](char* out, DWORD c, const void* arg) {
      const auto* v = static_cast<const Stored*>(arg);
      Mac_FromStored(nullptr, v->data, v->size, out, c, v->tag);
    }, &s);
  }
  const Stored s{data + 1, static_cast<DWORD>(size - 1), nullptr};
  Guarded(capacity, [](char* out, DWORD c, const void* arg) {
    const auto* v = static_cast<const Stored*>(arg);
    Snmp_CommunityFromStored(nullptr, v->data, v->size, out, c);
  }, &s);
  return 0;
}
