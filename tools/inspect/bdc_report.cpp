// The Bdc report: each export is found by name, as the driver's other modules find it, and each
// block it returns is decoded by the fields the device services read and freed with GlobalFree.
#include "bdc_report.h"
#include "call_log_tail.h"

#include "tessera/tsra_context.h"

#include <plat/settings.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/module.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using ProbeFn = DWORD(WINAPI*)();
using TesseraConfFn = void*(WINAPI*)(const char*, const char*, DWORD);
using BlockFn = void*(WINAPI*)(const char*, const char*);
using SendFn = DWORD(WINAPI*)(const char*, const char*, const void*);

DWORD Word(const void* block, size_t offset) {
  DWORD v;
  std::memcpy(&v, static_cast<const BYTE*>(block) + offset, sizeof v);
  return v;
}

WORD Half(const void* block, size_t offset) {
  WORD v;
  std::memcpy(&v, static_cast<const BYTE*>(block) + offset, sizeof v);
  return v;
}

// The texts of the capability block's numeric authentication place and account-track mode.
const char* NameOf(const char* text) { return text ? text : "(unknown)"; }

// The authentication-capability block: up to 20 entries of a u16 and a 33-byte text, 36 bytes apart.
constexpr size_t kAuthEntries = 22;
constexpr size_t kAuthEntryStride = 36;
constexpr size_t kAuthEntryCount = 20;

void PrintTesseraConf(const void* b) {
  std::printf("  Tessera configuration (20 bytes):\n");
  std::printf("    word 0            %lu\n", static_cast<unsigned long>(Word(b, 0)));
  std::printf("    word 1            %lu\n", static_cast<unsigned long>(Word(b, 4)));
  std::printf("    secure kind       %lu%s\n", static_cast<unsigned long>(Word(b, 8)), Word(b, 8) == 1 ? " (secure)" : "");
  std::printf("    port              %u\n", Half(b, 12));
  std::printf("    word 4            %lu\n", static_cast<unsigned long>(Word(b, 16)));
}

void PrintAuthCapability(const void* b) {
  std::printf("  authentication capability (744 bytes):\n");
  std::printf("    place             %lu %s\n", static_cast<unsigned long>(Word(b, 4)), NameOf(Tsra_PlaceTextOfBit(Word(b, 4))));
  std::printf("    account track     %lu %s\n", static_cast<unsigned long>(Word(b, 8)),
              NameOf(Tsra_AccountTrackTextOfBit(Word(b, 8))));
  std::printf("    public users      %s\n", Word(b, 12) == 1 ? "allowed" : "not allowed");
  std::printf("    word at 16        %lu\n", static_cast<unsigned long>(Word(b, 16)));
  const WORD count = Half(b, 20);
  std::printf("    entries           %u\n", count);
  for (size_t i = 0; i < count && i < kAuthEntryCount; ++i) {
    const BYTE* e = static_cast<const BYTE*>(b) + kAuthEntries + i * kAuthEntryStride;
    char text[34] = {};
    std::memcpy(text, e + 2, 33);
    std::printf("      %2zu: %u \"%s\"\n", i, Half(e, 0), text);
  }
}

void PrintEncryption(const void* b) {
  std::printf("  encryption setting (8 bytes):\n");
  std::printf("    word 0            %lu\n", static_cast<unsigned long>(Word(b, 0)));
  std::printf("    word 1            %lu\n", static_cast<unsigned long>(Word(b, 4)));
}

// Prints and frees one block; false when there is none.
bool Report(const char* what, void* block, void (*print)(const void*)) {
  if (!block) {
    std::printf("  %s: no answer\n", what);
    return false;
  }
  print(block);
  GlobalFree(block);
  return true;
}

}  // namespace

int PrintBdcReport(HMODULE vldrproc, const BdcRequest& request) {
  auto probe = win::GetProc<ProbeFn>(vldrproc, "DDProc_IsEnableBdcLib");
  auto tesseraConf = win::GetProc<TesseraConfFn>(vldrproc, "DDProc_GetDevTesseraConf");
  auto authCapability = win::GetProc<BlockFn>(vldrproc, "DDProc_GetDevAuthCapability");
  auto encryption = win::GetProc<BlockFn>(vldrproc, "DDProc_GetDevEncryptionSetting");
  auto send = win::GetProc<SendFn>(vldrproc, "DDProc_SendWOL");
  if (!probe || !tesseraConf || !authCapability || !encryption || !send) {
    std::printf("Bdc exports: MISSING\n");
    return 1;
  }
  const CallLogTail log;
  const char* address = request.address.c_str();
  const char* community = request.community.c_str();

  std::printf("Bdc device %s (community \"%s\"):\n", address, community);
  const DWORD usable = probe();
  std::printf("  DDProc_IsEnableBdcLib: %lu (%s)\n", static_cast<unsigned long>(usable),
              usable ? "the Bdc library binds and the system libraries load" : "the Bdc library cannot be used");
  bool answered = Report("Tessera configuration", tesseraConf(address, community, 0), PrintTesseraConf);
  answered &= Report("authentication capability", authCapability(address, community), PrintAuthCapability);
  answered &= Report("encryption setting", encryption(address, community), PrintEncryption);
  const DWORD sent = send(address, community, request.wakeRequest.c_str());
  std::printf("  wake-up request to %s: %lu (%s)\n", request.wakeRequest.c_str(), static_cast<unsigned long>(sent),
              sent ? "the conversation opened; the send's own answer is not reported" : "no conversation");

  log.Print();
  return usable && answered && sent ? 0 : 1;
}
