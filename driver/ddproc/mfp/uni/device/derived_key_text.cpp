// Building and publishing the derived key text. The first build is serialised by a lock and the
// text is published through a flag set only after its 20 digits are written, so no thread ever
// reads a half-built text; afterwards it is read without the lock.
#include "derived_key_text.h"

#include "cipher_settings.h"
#include "secret_wipe.h"

#include <win/error.h>
#include <win/spooler.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr char16_t kValueName[] = u"InitDataBackup";
constexpr uint32_t kMinimumEvenSize = 42;
constexpr uint32_t kSummedBytes = 10;

std::atomic<PrinterDataReader> g_reader{nullptr};
std::mutex g_buildLock;
std::atomic<bool> g_built{false};
// The published text; wiped when the library is unloaded.
struct TextStore {
  char text[21];
  ~TextStore() { device::SecureWipe(text, sizeof text); }
};
TextStore g_store;
char (&g_text)[21] = g_store.text;

}  // namespace

void Cry_SetPrinterDataReader(PrinterDataReader reader) { g_reader.store(reader); }

bool Cry_DeriveKeyText(const uint8_t* value, uint32_t size, char out[21]) {
  if (!value || (size & ~1u) < kMinimumEvenSize) return false;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (uint32_t i = 0; i < kSummedBytes; ++i) {
    const uint8_t sum = uint8_t(value[i] + value[size - 1 - i]);
    out[2 * i] = kHex[sum >> 4];
    out[2 * i + 1] = kHex[sum & 0x0F];
  }
  out[2 * kSummedBytes] = 0;
  return true;
}

const char* Cry_GetDerivedKeyText(HANDLE printer) {
  if (Cry_GetCipherSettings().keyId != 0) return nullptr;
  if (g_built.load(std::memory_order_acquire)) return g_text;
  std::lock_guard<std::mutex> hold(g_buildLock);
  if (g_built.load(std::memory_order_acquire)) return g_text;
  PrinterDataReader read = g_reader.load();
  if (!read) read = &GetPrinterDataW;
  DWORD type = 0, size = 0;
  read(printer, kValueName, &type, nullptr, 0, &size);
  if (size == 0) return nullptr;
  device::SecretBuffer value(size);
  if (!value.ok()) return nullptr;
  DWORD got = 0;
  if (read(printer, kValueName, &type, value.data(), size, &got) != ERROR_SUCCESS) return nullptr;
  if (got > size) return nullptr;
  device::SecretArray<21> text;
  if (!Cry_DeriveKeyText(value.data(), got, reinterpret_cast<char*>(text.bytes))) return nullptr;
  std::memcpy(g_text, text.bytes, sizeof g_text);
  g_built.store(true, std::memory_order_release);
  return g_text;
}

void Cry_ForgetDerivedKeyText() {
  std::lock_guard<std::mutex> hold(g_buildLock);
  g_built.store(false, std::memory_order_release);
  device::SecureWipe(g_text, sizeof g_text);
}
