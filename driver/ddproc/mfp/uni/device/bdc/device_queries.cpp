// The single device queries and the Bdc probe as exports: each opens a short-lived conversation
// with the Bdc library of VLDRPROC's own folder, asks one thing, closes the conversation and hands
// the answer back in a new fixed global block that the caller frees with GlobalFree. They bypass
// the device-information cache.
#include "bdc/bdc_queries.h"
#include "bdc/conversation.h"
#include "sibling_path.h"

#include <win/error.h>
#include <win/memory.h>

#include <cstring>

namespace {

// Runs one query and copies its answer out of the conversation into a new fixed block.
template <typename Query>
void* AskDevice(const char* address, const char* community, size_t bytes, Query query) {
  if (!address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Conversation conversation(address, community);
  BdcSession* s = conversation.get();
  if (!s) return nullptr;
  const void* answer = query(s);
  if (!answer) return nullptr;
  void* block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes));
  if (block) std::memcpy(block, answer, bytes);
  return block;
}

}  // namespace

BdcSession* Bdc_OpenOwnSession(const char* address, const char* community) {
  WCHAR folder[MAX_PATH];
  if (!Mod_GetModuleFolder(folder, MAX_PATH)) return nullptr;
  return Bdc_OpenSession(address, nullptr, community, folder, kBdcLibraryName);
}

extern "C" {

VLDR_EXPORT DWORD WINAPI DDProc_IsEnableBdcLib() {
  WCHAR folder[MAX_PATH];
  if (!Mod_GetModuleFolder(folder, MAX_PATH)) return 0;
  return Bdc_ProbeLibrary(folder, kBdcLibraryName);
}

VLDR_EXPORT void* WINAPI DDProc_GetDevTesseraConf(const char* address, const char* community, DWORD argument) {
  return AskDevice(address, community, kBdcTesseraConfBytes, [argument](BdcSession* s) -> const void* {
    return Bdc_QueryTesseraConf(s, argument) ? s->tesseraConf : nullptr;
  });
}

VLDR_EXPORT void* WINAPI DDProc_GetDevAuthCapability(const char* address, const char* community) {
  return AskDevice(address, community, kBdcAuthCapabilityBytes, [](BdcSession* s) -> const void* {
    return Bdc_QueryAuthCapability(s) ? s->authCapability : nullptr;
  });
}

VLDR_EXPORT void* WINAPI DDProc_GetDevEncryptionSetting(const char* address, const char* community) {
  return AskDevice(address, community, kBdcEncryptionSettingBytes, [](BdcSession* s) -> const void* {
    return Bdc_QueryEncryptionSetting(s) ? s->encryption : nullptr;
  });
}

// 1 once the conversation opened, whatever the send gave: the wake-up packet has no answer that
// callers could act on.
VLDR_EXPORT DWORD WINAPI DDProc_SendWOL(const char* address, const char* community, const void* wakeRequest) {
  if (!address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Conversation conversation(address, community);
  if (!conversation.get()) return 0;
  Bdc_SendWakeOnLan(conversation.get(), wakeRequest);
  return 1;
}

}  // extern "C"
