// Fuzz target over the attach-time load: the input is a model-data file that the whole loader
// reads (capability block, default DEVMODE, device settings, texts, lists, device options,
// cipher settings, messages) and then releases.
#include "message_buffer.h"
#include "model_data_loader.h"
#include "vendor_name.h"

#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdint>
#include <string>

namespace {

std::u16string ScratchPath() {
  WCHAR temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::u16string(temp) + u"vldr-fuzz-load-" + win::Widen(std::to_string(GetCurrentProcessId())) + u".vpd";
}

bool WriteScratch(const std::u16string& path, const uint8_t* data, size_t size) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(f);
  return ok && written == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path = ScratchPath();
  if (!WriteScratch(path, data, size)) return 0;
  Msg_AllocBuffer();
  Vendor_SetBuiltInName();
  Mdl_LoadModelDataFrom(path.c_str());
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
  DeleteFileW(path.c_str());
  return 0;
}
