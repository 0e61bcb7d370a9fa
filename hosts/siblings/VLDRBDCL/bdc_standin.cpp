// Stand-in for VLDRBDCL.DLL, the driver's bidirectional-communication library: a simulated
// printer that answers every query from the scenario file named by the setting PRINTER
// (docs/printer-scenario.md). Each section "bdc.*" gives the records of one query; a query whose
// section is missing is a device that does not answer (result -1). The [script] section changes
// single calls (results, counts, delays, the end of the process), and every call, load and unload
// is written to the call log (setting SIBLING_LOG) with what the driver passed in.
//
// The record and request-block layouts below are this library's own: they are written from the
// interface as the library sees it, not shared with the driver, so that a slip on either side
// shows in the tests.
#include "call_log.h"
#include "call_script.h"
#include "record_writer.h"
#include "scenario.h"
#include "standin_call.h"

#include <win/module.h>
#include <win/sync.h>
#include <win/types.h>

#include <cstdio>
#include <cstring>

namespace {

using printer::FieldKind;
using printer::FieldLayout;
using printer::RecordLayout;

constexpr char kLibrary[] = "VLDRBDCL";

// The request block every device call receives first.
namespace request {
constexpr uint32_t kWord0 = 0;
constexpr uint32_t kWord1 = 4;
constexpr uint32_t kAddress = 8;
constexpr uint32_t kAddressBytes = 64;
constexpr uint32_t kCommWord = 72;
constexpr uint32_t kText = 76;
constexpr uint32_t kSecond = 332;
constexpr uint32_t kSecondBytes = 64;
constexpr uint32_t kCommunity = 396;
constexpr uint32_t kCommunityBytes = 32;
constexpr uint32_t kFieldsEnd = 428;
constexpr uint32_t kSize = 2448;
}  // namespace request

// Records, by the section of the scenario that describes them.
constexpr FieldLayout kVersion[] = {{"major", 0, FieldKind::kU32}, {"minor", 4, FieldKind::kU32},
                                    {"patch", 8, FieldKind::kU32}, {"build", 12, FieldKind::kU32}};
constexpr FieldLayout kComm[] = {{"address", 0, FieldKind::kText, 64}, {"comm", 72, FieldKind::kU32},
                                 {"mac", 76, FieldKind::kText, 16}};
constexpr FieldLayout kName[] = {{"model", 0, FieldKind::kText, 64}, {"location", 64, FieldKind::kText, 128},
                                 {"oid", 324, FieldKind::kArcs, 512}};
constexpr FieldLayout kFirmware[] = {{"name", 0, FieldKind::kText, 32}, {"version", 32, FieldKind::kText, 100}};
constexpr FieldLayout kMemory[] = {{"slot", 0, FieldKind::kU32}, {"size", 4, FieldKind::kU32},
                                   {"type", 8, FieldKind::kU32}};
constexpr FieldLayout kOption[] = {{"slot", 0, FieldKind::kU32}, {"type", 4, FieldKind::kU32},
                                   {"name", 8, FieldKind::kText, 64}};
constexpr FieldLayout kInputTray[] = {
    {"tray", 4, FieldKind::kU32},          {"size", 12, FieldKind::kU16},    {"media", 16, FieldKind::kU32},
    {"value", 20, FieldKind::kU16},        {"name", 24, FieldKind::kText, 64}, {"orientation", 88, FieldKind::kU32},
    {"weight", 92, FieldKind::kU32},       {"colour", 96, FieldKind::kU32},  {"hole", 100, FieldKind::kU32},
    {"side2", 104, FieldKind::kU32}};
constexpr FieldLayout kPaperName[] = {{"number", 4, FieldKind::kU32}, {"name", 8, FieldKind::kWide, 256},
                                      {"media", 264, FieldKind::kU32}};
constexpr FieldLayout kOutputTray[] = {{"number", 0, FieldKind::kU32}, {"name", 4, FieldKind::kText, 64}};
constexpr FieldLayout kMediaPath[] = {{"kind", 0, FieldKind::kU32}, {"path", 4, FieldKind::kU32}};
constexpr FieldLayout kFinisher[] = {{"name", 0, FieldKind::kText, 64}, {"mask", 136, FieldKind::kU32}};
constexpr FieldLayout kRenewal[] = {{"category", 0, FieldKind::kU32}, {"name", 4, FieldKind::kText, 256},
                                    {"stamp", 260, FieldKind::kText, 64}};
constexpr FieldLayout kNetwork[] = {{"mac", 4, FieldKind::kText, 13}, {"type", 20, FieldKind::kU32},
                                    {"mode", 24, FieldKind::kU32}, {"erp", 28, FieldKind::kU32}};
constexpr FieldLayout kTessera[] = {{"version", 0, FieldKind::kU32}, {"enabled", 4, FieldKind::kU32},
                                    {"secure", 8, FieldKind::kU32},  {"port", 12, FieldKind::kU16},
                                    {"level", 16, FieldKind::kU32}};
constexpr FieldLayout kAuth[] = {{"kind", 0, FieldKind::kU32},    {"place", 4, FieldKind::kU32},
                                 {"account", 8, FieldKind::kU32}, {"public", 12, FieldKind::kU32},
                                 {"flags", 16, FieldKind::kU32},  {"count", 20, FieldKind::kU16}};
constexpr FieldLayout kEncryption[] = {{"kind", 0, FieldKind::kU32}, {"cipher", 4, FieldKind::kU32}};

constexpr RecordLayout kVersionRecord{"bdc.version", 16, kVersion};
constexpr RecordLayout kCommRecord{"bdc.comm", 2388, kComm};
constexpr RecordLayout kNameRecord{"bdc.name", 836, kName};
constexpr RecordLayout kFirmwareRecord{"bdc.firmware", 132, kFirmware};
constexpr RecordLayout kMemoryRecord{"bdc.memory", 12, kMemory};
constexpr RecordLayout kOptionRecord{"bdc.option", 72, kOption};
constexpr RecordLayout kInputTrayRecord{"bdc.input-tray", 108, kInputTray};
constexpr RecordLayout kPaperNameRecord{"bdc.paper-name", 280, kPaperName};
constexpr RecordLayout kOutputTrayRecord{"bdc.output-tray", 144, kOutputTray};
constexpr RecordLayout kMediaPathRecord{"bdc.media-path", 8, kMediaPath};
constexpr RecordLayout kFinisherRecord{"bdc.finisher", 140, kFinisher};
constexpr RecordLayout kRenewalRecord{"bdc.renewal", 324, kRenewal};
constexpr RecordLayout kNetworkRecord{"bdc.network", 32, kNetwork};
constexpr RecordLayout kTesseraRecord{"bdc.tessera", 20, kTessera};
constexpr RecordLayout kAuthRecord{"bdc.auth", 744, kAuth};
constexpr RecordLayout kEncryptionRecord{"bdc.encryption", 8, kEncryption};

static_assert(printer::LayoutFits(kVersionRecord) && printer::LayoutFits(kCommRecord) &&
              printer::LayoutFits(kNameRecord) && printer::LayoutFits(kFirmwareRecord) &&
              printer::LayoutFits(kMemoryRecord) && printer::LayoutFits(kOptionRecord) &&
              printer::LayoutFits(kInputTrayRecord) && printer::LayoutFits(kPaperNameRecord) &&
              printer::LayoutFits(kOutputTrayRecord) && printer::LayoutFits(kMediaPathRecord) &&
              printer::LayoutFits(kFinisherRecord) && printer::LayoutFits(kRenewalRecord) &&
              printer::LayoutFits(kNetworkRecord) && printer::LayoutFits(kTesseraRecord) &&
              printer::LayoutFits(kAuthRecord) && printer::LayoutFits(kEncryptionRecord));

constexpr int32_t kNoAnswer = -1;

using Call = printer::StandInCall;

// The reply word: logged as it came in, then the scenario's value (else one told apart per call).
void Reply(Call& call, DWORD* reply) {
  if (!reply) {
    call.log().Add("reply.in", "null");
    return;
  }
  call.log().Add("reply.in", *reply);
  *reply = call.script().reply.value_or(0x1000u + call.n());
  call.log().Add("reply.out", *reply);
}

// What the driver put into the request block: the fields it fills and whether anything else in
// it is non-zero.
void LogRequest(printer::LogLine& line, const void* block) {
  if (!block) {
    line.Add("req", "null");
    return;
  }
  const auto* b = static_cast<const uint8_t*>(block);
  auto word = [&](uint32_t at) {
    DWORD v;
    std::memcpy(&v, b + at, 4);
    return v;
  };
  line.Add("req.w0", word(request::kWord0))
      .Add("req.w1", word(request::kWord1))
      .AddText("req.address", reinterpret_cast<const char*>(b + request::kAddress), request::kAddressBytes)
      .Add("req.comm", word(request::kCommWord))
      .Add("req.text0", b[request::kText])
      .AddText("req.second", reinterpret_cast<const char*>(b + request::kSecond), request::kSecondBytes)
      .AddText("req.community", reinterpret_cast<const char*>(b + request::kCommunity), request::kCommunityBytes);
  uint32_t other = 0;
  for (uint32_t i = request::kText + 1; i < request::kSecond; ++i) other += b[i] != 0;
  for (uint32_t i = request::kFieldsEnd; i < request::kSize; ++i) other += b[i] != 0;
  line.Add("req.other", other);
}

// A query of one fixed record (`req` null for the calls that take no request block).
int32_t FixedQuery(Call& call, const RecordLayout& layout, const void* req, DWORD* reply, void* out) {
  if (req) LogRequest(call.log(), req);
  Reply(call, reply);
  if (!call.ok() || !call.FillFixed(layout, out)) return call.Finish(kNoAnswer);
  return call.Finish(call.Result(0));
}

// A list query in the two-call pattern: without a buffer it reports the count, with one it fills
// as many records as the count going in allows and reports how many the device has now.
int32_t ListQuery(Call& call, const RecordLayout& layout, const void* req, DWORD* count, DWORD* reply, void* buffer) {
  LogRequest(call.log(), req);
  Reply(call, reply);
  const printer::Section* section = call.SectionOf(layout);
  if (!call.ok() || !count || !section) return call.Finish(kNoAnswer);
  const uint32_t rows = static_cast<uint32_t>(section->rows.size());
  call.log().Add("count.in", *count).Add("buffer", buffer ? 1 : 0);
  const printer::CallScript& script = call.script();
  if (!buffer) {
    *count = script.count.value_or(rows);
    call.log().Add("count.out", *count);
    return call.Finish(script.size.value_or(0));
  }
  const uint32_t written = *count < rows ? *count : rows;
  auto* out = static_cast<uint8_t*>(buffer);
  for (uint32_t i = 0; i < written; ++i) {
    if (!call.FillRecord(layout, section->rows[i], out + i * layout.size)) return call.Finish(kNoAnswer);
  }
  *count = script.count.value_or(rows) + script.grow;
  call.log().Add("written", written).Add("count.out", *count);
  return call.Finish(script.result.value_or(0));
}

int32_t Fixed(const char* entry, const RecordLayout& layout, const void* req, DWORD* reply, void* out) {
  Call call(kLibrary, entry);
  return FixedQuery(call, layout, req, reply, out);
}

int32_t List(const char* entry, const RecordLayout& layout, const void* req, DWORD* count, DWORD* reply, void* buffer) {
  Call call(kLibrary, entry);
  return ListQuery(call, layout, req, count, reply, buffer);
}

// An entry point the driver must find but never calls.
int32_t Unused(const char* entry) {
  Call call(kLibrary, entry);
  call.log().Add("unused", 1);
  return call.Finish(kNoAnswer);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH)
    printer::LogLine(kLibrary, reason == DLL_PROCESS_ATTACH ? "load" : "unload").Add("pid", GetCurrentProcessId()).Write();
  return TRUE;
}

}  // namespace

VLDR_DLL_ENTRY(DllMain)

extern "C" {

VLDR_EXPORT LONG WINAPI BdcGetLibVersion(DWORD* reply, void* out) {
  return Fixed("BdcGetLibVersion", kVersionRecord, nullptr, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevCommInfoEx(const char* address, const char* community, DWORD* reply, void* out) {
  Call call(kLibrary, "BdcGetDevCommInfoEx");
  call.log().AddText("address", address, 256).AddText("community", community, 256);
  return FixedQuery(call, kCommRecord, nullptr, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevNameEx2(const void* req, DWORD kind, DWORD* reply, void* out) {
  Call call(kLibrary, "BdcGetDevNameEx2");
  call.log().Add("kind", kind);
  return FixedQuery(call, kNameRecord, req, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevFirmwareVersion(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevFirmwareVersion", kFirmwareRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevMemoryCapacity2(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevMemoryCapacity2", kMemoryRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevOptionInfo2(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevOptionInfo2", kOptionRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevInputTrayInfoEx2(const void* req, DWORD* count, DWORD kind, DWORD* reply,
                                                   void* buffer) {
  Call call(kLibrary, "BdcGetDevInputTrayInfoEx2");
  call.log().Add("kind", kind);
  return ListQuery(call, kInputTrayRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevEntryPaperName2(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevEntryPaperName2", kPaperNameRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevOutputTrayInfo(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevOutputTrayInfo", kOutputTrayRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevFinisherInfo2(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevFinisherInfo2", kFinisherRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevRenewalInfo(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevRenewalInfo", kRenewalRecord, req, count, reply, buffer);
}
VLDR_EXPORT LONG WINAPI BdcGetDevNetGeneralInfo(const void* req, DWORD* count, DWORD* reply, void* buffer) {
  return List("BdcGetDevNetGeneralInfo", kNetworkRecord, req, count, reply, buffer);
}

VLDR_EXPORT LONG WINAPI BdcGetDevMediaPathInfo2(const void* req, DWORD* reply, void* out) {
  return Fixed("BdcGetDevMediaPathInfo2", kMediaPathRecord, req, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevTesseraConf(const void* req, DWORD argument, DWORD* reply, void* out) {
  Call call(kLibrary, "BdcGetDevTesseraConf");
  call.log().Add("arg", argument);
  return FixedQuery(call, kTesseraRecord, req, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevAuthCapability(const void* req, DWORD* reply, void* out) {
  return Fixed("BdcGetDevAuthCapability", kAuthRecord, req, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcGetDevEncryptionSetting(const void* req, DWORD* reply, void* out) {
  return Fixed("BdcGetDevEncryptionSetting", kEncryptionRecord, req, reply, out);
}

VLDR_EXPORT LONG WINAPI BdcSendWOL(const char* wakeRequest) {
  Call call(kLibrary, "BdcSendWOL");
  call.log().AddText("request", wakeRequest, 64);
  if (!call.ok()) return call.Finish(kNoAnswer);
  return call.Finish(call.Result(0));
}

// The names the driver binds but never calls.
#define VLDR_UNUSED_ENTRY(name) \
  VLDR_EXPORT LONG WINAPI name() { return Unused(#name); }
VLDR_UNUSED_ENTRY(BdcGetDevIpAddress)
VLDR_UNUSED_ENTRY(BdcGetDevCommInfo)
VLDR_UNUSED_ENTRY(BdcGetDevName)
VLDR_UNUSED_ENTRY(BdcGetDevNameEx)
VLDR_UNUSED_ENTRY(BdcGetDevMemoryCapacity)
VLDR_UNUSED_ENTRY(BdcGetDevOptionInfo)
VLDR_UNUSED_ENTRY(BdcGetDevInputTrayInfo)
VLDR_UNUSED_ENTRY(BdcGetDevInputTrayInfoEx)
VLDR_UNUSED_ENTRY(BdcGetDevMediaPathInfo)
VLDR_UNUSED_ENTRY(BdcGetDevFinisherInfo)
VLDR_UNUSED_ENTRY(BdcGetDevStatus)
VLDR_UNUSED_ENTRY(BdcBeginDevEventNotify)
VLDR_UNUSED_ENTRY(BdcEndDevEventNotify)
VLDR_UNUSED_ENTRY(BdcBeginNotifyPrint)
VLDR_UNUSED_ENTRY(BdcGetDevJobHistoryList)
VLDR_UNUSED_ENTRY(BdcEndNotifyPrint)
VLDR_UNUSED_ENTRY(BdcBeginNotifyJobCompletion)
VLDR_UNUSED_ENTRY(BdcGetReceiveAddress)
VLDR_UNUSED_ENTRY(BdcEndNotifyJobCompletion)
#undef VLDR_UNUSED_ENTRY

// Test control (never called by the driver): how often an entry point was called since load.
VLDR_EXPORT DWORD WINAPI TestCtl_BdcCallCount(const char* entry) { return printer::CallCount(entry); }

}  // extern "C"
