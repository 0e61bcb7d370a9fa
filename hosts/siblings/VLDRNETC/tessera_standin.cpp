// Stand-in for VLDRNETC.DLL, the driver's Tessera device web-service library: a simulated printer
// that answers from the scenario file named by the setting PRINTER (docs/printer-scenario.md):
// [tessera.config] the configuration check, [tessera.auth] the authentication capability,
// [tessera.encryption] the printer's encryption setting; [script] changes single calls. Every
// call is written to the call log (setting SIBLING_LOG) with its arguments.
//
// The library's error detail is one buffer that every call rewrites, as the interface allows
// ("valid until the next call"), so a caller that keeps the pointer instead of the text shows in
// the tests. The driver must serialise its calls: a call that starts while another is running is
// logged as an overlap and fails.
//
// The record and request layouts below are this library's own, written from the interface.
#include "call_log.h"
#include "call_script.h"
#include "record_writer.h"
#include "standin_call.h"

#include <win/module.h>
#include <win/sync.h>
#include <win/types.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

using printer::FieldKind;
using printer::FieldLayout;
using printer::RecordLayout;
using Call = printer::StandInCall;

constexpr char kLibrary[] = "VLDRNETC";

// The settings blocks are given either as words or as the texts the driver reads from them: the
// single-sign-on service in the first, the host name in the second.
constexpr FieldLayout kConfig[] = {{"port", 0, FieldKind::kU16},         {"secure", 2, FieldKind::kU8},
                                   {"refused", 3, FieldKind::kU8},       {"settings", 20, FieldKind::kWords, 64},
                                   {"settings2", 84, FieldKind::kWords, 256}, {"sso", 20, FieldKind::kText, 64},
                                   {"host", 84, FieldKind::kText, 256}};
constexpr FieldLayout kAuth[] = {{"place", 16, FieldKind::kText, 32},  {"count", 48, FieldKind::kU16},
                                 {"account", 770, FieldKind::kText, 32}, {"public", 802, FieldKind::kU8},
                                 {"extra", 804, FieldKind::kU32}};
constexpr FieldLayout kEncryption[] = {{"kind", 0, FieldKind::kText, 32}, {"key", 32, FieldKind::kText, 32}};

constexpr RecordLayout kConfigRecord{"tessera.config", 344, kConfig};
constexpr RecordLayout kAuthRecord{"tessera.auth", 808, kAuth};
constexpr RecordLayout kEncryptionRecord{"tessera.encryption", 64, kEncryption};
// Room for the largest of them.
constexpr uint32_t kLargestRecord = 808;
static_assert(kConfigRecord.size <= kLargestRecord && kEncryptionRecord.size <= kLargestRecord);
static_assert(printer::LayoutFits(kConfigRecord) && printer::LayoutFits(kAuthRecord) &&
              printer::LayoutFits(kEncryptionRecord));

// The login request as this library reads it.
namespace login {
constexpr uint32_t kKind = 0;
constexpr uint32_t kUser = 4;
constexpr uint32_t kPassword = 132;
constexpr uint32_t kTextBytes = 128;
constexpr uint32_t kValue1 = 260;
constexpr uint32_t kValue2 = 264;
constexpr uint32_t kValue3 = 268;
constexpr uint32_t kText = 272;
}  // namespace login

// The file-information request: three words at its start.
constexpr uint32_t kFileRequestWords = 3;

constexpr int32_t kFailure = 2;   // a failure without detail
constexpr int32_t kOverlap = 3;   // refused: another call was running

std::mutex g_detailMutex;
char g_detail[256] = "";

std::atomic<int> g_inFlight{0};

// A call in flight: counts overlapping calls, rewrites the error detail when it ends.
class Running {
 public:
  Running(Call& call, const char* entry) : call_(call), entry_(entry) {
    overlapped_ = g_inFlight.fetch_add(1) > 0;
    if (overlapped_) printer::LogLine(kLibrary, std::string("overlap ") + entry).Add("n", call.n()).Write();
  }
  ~Running() { g_inFlight.fetch_sub(1); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  bool overlapped() const { return overlapped_; }

  int32_t Finish(int32_t result) {
    if (overlapped_) result = kOverlap;
    {
      std::lock_guard<std::mutex> hold(g_detailMutex);
      std::string text = call_.script().detail.value_or("no error after " + std::string(entry_) + " call " +
                                                         std::to_string(call_.n()));
      std::snprintf(g_detail, sizeof g_detail, "%s", text.c_str());
    }
    return call_.Finish(result);
  }

 private:
  Call& call_;
  const char* entry_;
  bool overlapped_;
};

// A call that answers one fixed record from its section (missing: a failure without detail).
int32_t Fixed(const char* entry, const RecordLayout& layout, DWORD handle, void* out, uint32_t bytes) {
  Call call(kLibrary, entry);
  Running running(call, entry);
  call.log().Add("handle", handle).Add("bytes", bytes);
  uint8_t record[kLargestRecord] = {};
  if (!call.ok() || !out || !call.FillFixed(layout, record)) return running.Finish(kFailure);
  std::memcpy(out, record, bytes < layout.size ? bytes : layout.size);
  return running.Finish(call.Result(0));
}

// A call whose record this library does not describe: logged and answered by its result only.
int32_t Plain(Call& call, Running& running) {
  if (!call.ok()) return running.Finish(kFailure);
  return running.Finish(call.Result(0));
}

void LogFileRequest(printer::LogLine& line, const void* request) {
  if (!request) {
    line.Add("file", "null");
    return;
  }
  std::string words;
  for (uint32_t i = 0; i < kFileRequestWords; ++i) {
    DWORD w;
    std::memcpy(&w, static_cast<const uint8_t*>(request) + 4 * i, 4);
    words += (i ? "," : "") + std::to_string(w);
  }
  line.Add("file", words);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH)
    printer::LogLine(kLibrary, reason == DLL_PROCESS_ATTACH ? "load" : "unload").Add("pid", GetCurrentProcessId()).Write();
  return TRUE;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

VLDR_DLL_ENTRY(DllMain)

extern "C" {

VLDR_EXPORT LONG WINAPI TSRAConfigurationCheck(double apiVersion, double constant, const char* address, void* record) {
  Call call(kLibrary, "TSRAConfigurationCheck");
  Running running(call, "TSRAConfigurationCheck");
  call.log().Add("version", Number(apiVersion)).Add("constant", Number(constant)).AddText("address", address, 260);
  if (!call.ok() || !record) return running.Finish(kFailure);
  if (!call.FillFixed(kConfigRecord, record)) return running.Finish(kFailure);
  return running.Finish(call.Result(0));
}

VLDR_EXPORT LONG WINAPI TSRAAccessWarmUp() {
  Call call(kLibrary, "TSRAAccessWarmUp");
  Running running(call, "TSRAAccessWarmUp");
  return Plain(call, running);
}

// The access handle: the script's result when it gives one (0 = refused), else one per call.
VLDR_EXPORT DWORD WINAPI TSRAAccessInit(double apiVersion, DWORD zero1, DWORD zero2, const char* address, WORD port,
                                        BYTE secure) {
  Call call(kLibrary, "TSRAAccessInit");
  Running running(call, "TSRAAccessInit");
  call.log().Add("version", Number(apiVersion)).Add("zero1", zero1).Add("zero2", zero2).AddText("address", address, 260);
  call.log().Add("port", port).Add("secure", secure);
  if (!call.ok()) return static_cast<DWORD>(running.Finish(0));
  return static_cast<DWORD>(running.Finish(call.Result(static_cast<int32_t>(0x5000 + call.n()))));
}

VLDR_EXPORT LONG WINAPI TSRAAccessEnd(DWORD handle) {
  Call call(kLibrary, "TSRAAccessEnd");
  Running running(call, "TSRAAccessEnd");
  call.log().Add("handle", handle);
  return Plain(call, running);
}

// The detail of the last call; not itself a call that rewrites it.
VLDR_EXPORT const char* WINAPI TSRAGetErrorDetail(DWORD handle) {
  Call call(kLibrary, "TSRAGetErrorDetail");
  call.log().Add("handle", handle);
  {
    std::lock_guard<std::mutex> hold(g_detailMutex);
    call.log().AddText("detail", g_detail, sizeof g_detail);
  }
  call.Finish(0);
  return g_detail;
}

VLDR_EXPORT LONG WINAPI TSRAGetAuthCapability(DWORD handle, void* record) {
  return Fixed("TSRAGetAuthCapability", kAuthRecord, handle, record, kAuthRecord.size);
}

VLDR_EXPORT LONG WINAPI TSRALogin(DWORD handle, const void* request, const void* credential, DWORD length) {
  Call call(kLibrary, "TSRALogin");
  Running running(call, "TSRALogin");
  call.log().Add("handle", handle);
  if (request) {
    const auto* r = static_cast<const uint8_t*>(request);
    auto word = [&](uint32_t at, unsigned bytes) {
      DWORD v = 0;
      std::memcpy(&v, r + at, bytes);
      return v;
    };
    // The password's length only: a secret is not written to the log.
    call.log()
        .Add("request.kind", word(login::kKind, 4))
        .AddText("request.user", reinterpret_cast<const char*>(r + login::kUser), login::kTextBytes)
        .Add("request.password.length",
             static_cast<int64_t>(strnlen(reinterpret_cast<const char*>(r + login::kPassword), login::kTextBytes)))
        .Add("request.value1", word(login::kValue1, 4))
        .Add("request.value2", word(login::kValue2, 4))
        .Add("request.value3", word(login::kValue3, 2))
        .AddText("request.text", reinterpret_cast<const char*>(r + login::kText), login::kTextBytes);
  } else {
    call.log().Add("request", "null");
  }
  call.log().Add("credential", credential ? "given" : "null").Add("length", length);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRALogout(DWORD handle) {
  Call call(kLibrary, "TSRALogout");
  Running running(call, "TSRALogout");
  call.log().Add("handle", handle);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetPrinterEncryptionSetting(DWORD handle, void* out) {
  return Fixed("TSRAGetPrinterEncryptionSetting", kEncryptionRecord, handle, out, kEncryptionRecord.size);
}

VLDR_EXPORT LONG WINAPI TSRAGetPrinterEncryptionSettingForDriver(DWORD handle, void* out, DWORD size) {
  return Fixed("TSRAGetPrinterEncryptionSettingForDriver", kEncryptionRecord, handle, out, size);
}

VLDR_EXPORT LONG WINAPI TSRAGetDevicePermanentSetting(DWORD handle, DWORD kind, void*) {
  Call call(kLibrary, "TSRAGetDevicePermanentSetting");
  Running running(call, "TSRAGetDevicePermanentSetting");
  call.log().Add("handle", handle).Add("kind", kind);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetDevicePermanentSettingForDriver(DWORD handle, DWORD value, DWORD kind, void*) {
  Call call(kLibrary, "TSRAGetDevicePermanentSettingForDriver");
  Running running(call, "TSRAGetDevicePermanentSettingForDriver");
  call.log().Add("handle", handle).Add("value", value).Add("kind", kind);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetFileInfo(DWORD handle, DWORD kind, const void* request, void*) {
  Call call(kLibrary, "TSRAGetFileInfo");
  Running running(call, "TSRAGetFileInfo");
  call.log().Add("handle", handle).Add("kind", kind);
  LogFileRequest(call.log(), request);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetFileInfoForDriver(DWORD handle, DWORD value, DWORD kind, const void* request, void*) {
  Call call(kLibrary, "TSRAGetFileInfoForDriver");
  Running running(call, "TSRAGetFileInfoForDriver");
  call.log().Add("handle", handle).Add("value", value).Add("kind", kind);
  LogFileRequest(call.log(), request);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetMiddleServerSetting(DWORD handle, const char* language, void*) {
  Call call(kLibrary, "TSRAGetMiddleServerSetting");
  Running running(call, "TSRAGetMiddleServerSetting");
  call.log().Add("handle", handle).AddText("language", language, 32);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAGetSingleSignOnInfo(DWORD handle, void*, void*, void*) {
  Call call(kLibrary, "TSRAGetSingleSignOnInfo");
  Running running(call, "TSRAGetSingleSignOnInfo");
  call.log().Add("handle", handle);
  return Plain(call, running);
}

VLDR_EXPORT LONG WINAPI TSRAWakeUpDevice(const char* address) {
  Call call(kLibrary, "TSRAWakeUpDevice");
  Running running(call, "TSRAWakeUpDevice");
  call.log().AddText("address", address, 260);
  return Plain(call, running);
}

// The names the driver binds but never calls.
#define VLDR_UNUSED_ENTRY(name)                 \
  VLDR_EXPORT LONG WINAPI name() {              \
    Call call(kLibrary, #name);                 \
    Running running(call, #name);               \
    call.log().Add("unused", 1);                \
    return running.Finish(kFailure);            \
  }
VLDR_UNUSED_ENTRY(TSRAGetDeviceInfo)
VLDR_UNUSED_ENTRY(TSRAGetDeviceInfoDetail)
VLDR_UNUSED_ENTRY(TSRAGetAbbrConfiguration)
VLDR_UNUSED_ENTRY(TSRAGetAbbr)
VLDR_UNUSED_ENTRY(TSRAGetJobList)
VLDR_UNUSED_ENTRY(TSRAGetJobJournalList)
VLDR_UNUSED_ENTRY(TSRAGetGammaCorrectionTableForDriver)
VLDR_UNUSED_ENTRY(TSRAGetUserBoxList)
#undef VLDR_UNUSED_ENTRY

// Test control (never called by the driver): how often an entry point was called since load.
VLDR_EXPORT DWORD WINAPI TestCtl_TsraCallCount(const char* entry) { return printer::CallCount(entry); }

}  // extern "C"
