// Stand-in for VLDRNETC.DLL, the driver's Tessera device web-service library: a simulated printer
// that answers from the scenario file named by the setting PRINTER (docs/printer-scenario.md):
// [tessera.config] the configuration check, [tessera.auth] the authentication capability,
// [tessera.encryption] the printer's encryption setting, [tessera.sso] its side of the Kerberos
// single sign-on; [script] changes single calls. Every call is written to the call log (setting
// SIBLING_LOG) with its arguments.
//
// The single sign-on responder is a party of its own: it accepts the client's token on GSSAPI
// directly (hosts/kerberos), with the service keys of the keytab the scenario names (or krb5's
// default, KRB5_KTNAME), and answers with the reply token, its security-context id and a
// challenge sealed for the client. The last accepted context is kept, so that a test can check
// the client's signature over the challenge (TestCtl_SsoVerifyMic).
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

#include "krb5_acceptor.h"

#include <win/module.h>
#include <win/sync.h>
#include <win/types.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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
// The device's permanent setting of kind 5 (its header and footer) and its file information of
// kind 9 (the overlay files), in layouts of this stand-in: the driver keeps the records whole.
constexpr FieldLayout kPermanent[] = {{"name", 0, FieldKind::kText, 64}, {"header", 64, FieldKind::kText, 256},
                                      {"footer", 320, FieldKind::kText, 256}};
constexpr FieldLayout kFileInfo[] = {{"name", 0, FieldKind::kText, 64}, {"file", 64, FieldKind::kText, 256}};
constexpr RecordLayout kPermanentRecord{"tessera.permanent", 20004, kPermanent};
constexpr RecordLayout kFileInfoRecord{"tessera.file-info", 18404, kFileInfo};
// [tessera.login] (list): the logins the device accepts, `user` and `password` texts (UTF-8 as
// the request carries them), `result` and `detail` of the answer.
constexpr RecordLayout kLoginRules{"tessera.login", 0, {}};
// Room for the largest of them.
constexpr uint32_t kLargestRecord = 808;
static_assert(kConfigRecord.size <= kLargestRecord && kEncryptionRecord.size <= kLargestRecord);
static_assert(printer::LayoutFits(kConfigRecord) && printer::LayoutFits(kAuthRecord) &&
              printer::LayoutFits(kEncryptionRecord));

// The middle-server setting (the job-control record): a fixed head and up to 100 entries of 9028
// bytes from offset 36, one per row of [tessera.middle-server.entry]. An entry's fields are the
// common ones and those of its type; "options" (type 6 and 7: "name=text;name=text") and "texts"
// (type 7: "a;b;c") are laid here, the rest by the record writer.
namespace middle {
constexpr uint32_t kRecordBytes = 903772;
constexpr uint32_t kCountAt = 32;
constexpr uint32_t kEntriesAt = 36;
constexpr uint32_t kEntryBytes = 9028;
constexpr uint32_t kEntrySlots = 100;
constexpr uint32_t kTrailingAt = 902836;
constexpr uint32_t kOptionBytes = 168;
constexpr uint32_t kOptionSlots = 20;

constexpr FieldLayout kHead[] = {{"name", 0, FieldKind::kText, 32},
                                 {"count", kCountAt, FieldKind::kU16},
                                 {"trailing", kTrailingAt, FieldKind::kText, 936}};
constexpr RecordLayout kHeadRecord{"tessera.middle-server", kRecordBytes, kHead};

#define COMMON                                                                                              \
  {"type", 363, FieldKind::kU8}, {"header", 0, FieldKind::kU8}, {"first", 1, FieldKind::kText, 64},      \
      {"second", 65, FieldKind::kText, 256}, {"key", 321, FieldKind::kText, 32},                            \
      {"option1", 353, FieldKind::kU8}, {"option2", 354, FieldKind::kU8}, {"short", 355, FieldKind::kText, 8}
#define TEXT_CHOICE(at)                                                                                     \
  {"text", at, FieldKind::kText, 256}, {"flag", at + 256, FieldKind::kU8},                                 \
      {"text32", at + 257, FieldKind::kText, 32}, {"text16", at + 289, FieldKind::kText, 16}
constexpr FieldLayout kType0[] = {COMMON};
constexpr FieldLayout kType1[] = {COMMON, {"text", 364, FieldKind::kText, 256}, {"extra", 620, FieldKind::kU32}};
constexpr FieldLayout kType2[] = {COMMON, {"number", 624, FieldKind::kU32}, {"byte1", 628, FieldKind::kU8},
                                  {"byte2", 629, FieldKind::kU8}, {"value1", 632, FieldKind::kU32},
                                  {"value2", 636, FieldKind::kU32}};
constexpr FieldLayout kType3[] = {COMMON, {"flag", 640, FieldKind::kU8}, {"text1", 641, FieldKind::kText, 32},
                                  {"text2", 673, FieldKind::kText, 33}};
constexpr FieldLayout kType4[] = {COMMON,
                                  {"year", 706, FieldKind::kU16},
                                  {"month", 708, FieldKind::kText, 8},
                                  {"day", 716, FieldKind::kText, 8},
                                  {"hour", 724, FieldKind::kText, 8},
                                  {"minute", 732, FieldKind::kText, 8},
                                  {"zone-hours", 740, FieldKind::kText, 8},
                                  {"zone-minutes", 748, FieldKind::kText, 8},
                                  {"kind", 756, FieldKind::kU8},
                                  {"blank", 757, FieldKind::kU8}};
constexpr FieldLayout kType5[] = {COMMON, {"text", 758, FieldKind::kText, 256}};
constexpr FieldLayout kType6[] = {COMMON, {"current", 1014, FieldKind::kText, 32}, {"flag", 1046, FieldKind::kU8}};
constexpr FieldLayout kType7[] = {COMMON, {"byte0", 4408, FieldKind::kU8}, {"byte1", 5049, FieldKind::kU8}};
constexpr FieldLayout kType9[] = {COMMON, TEXT_CHOICE(8411)};
constexpr FieldLayout kType10[] = {COMMON, TEXT_CHOICE(8719)};
#undef COMMON
#undef TEXT_CHOICE
// Where a type keeps its option list and its twenty texts (0: none).
struct Lists {
  uint32_t options;
  uint32_t texts;
};

RecordLayout LayoutOf(int64_t type, Lists* lists) {
  *lists = {};
  switch (type) {
    case 1: return {"tessera.middle-server.entry", kEntryBytes, kType1};
    case 2: return {"tessera.middle-server.entry", kEntryBytes, kType2};
    case 3: return {"tessera.middle-server.entry", kEntryBytes, kType3};
    case 4: return {"tessera.middle-server.entry", kEntryBytes, kType4};
    case 5: return {"tessera.middle-server.entry", kEntryBytes, kType5};
    case 6: *lists = {1047, 0}; return {"tessera.middle-server.entry", kEntryBytes, kType6};
    case 7: *lists = {5050, 4409}; return {"tessera.middle-server.entry", kEntryBytes, kType7};
    case 9: return {"tessera.middle-server.entry", kEntryBytes, kType9};
    case 10: return {"tessera.middle-server.entry", kEntryBytes, kType10};
    default: return {"tessera.middle-server.entry", kEntryBytes, kType0};
  }
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= text.size()) {
    size_t to = text.find(by, from);
    if (to == std::string::npos) to = text.size();
    parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

// Lays a text into a field of `width` bytes; false when it does not fit.
bool PutText(uint8_t* at, uint32_t width, const std::string& text) {
  if (text.size() > width) return false;
  std::memcpy(at, text.data(), text.size());
  return true;
}

// The options and texts of a row, removed from the row for the record writer.
bool PutLists(printer::Row& row, const Lists& lists, uint8_t* entry, std::string* error) {
  for (auto it = row.fields.begin(); it != row.fields.end();) {
    if (it->name == "options" && lists.options) {
      const auto items = Split(it->value, ';');
      if (items.size() > kOptionSlots) return *error = "more than 20 options", false;
      entry[lists.options] = static_cast<uint8_t>(items.size());
      for (size_t i = 0; i < items.size(); ++i) {
        const size_t eq = items[i].find('=');
        uint8_t* item = entry + lists.options + 1 + i * kOptionBytes;
        if (!PutText(item, 32, items[i].substr(0, eq)) ||
            (eq != std::string::npos && !PutText(item + 32, 136, items[i].substr(eq + 1))))
          return *error = "option \"" + items[i] + "\" does not fit", false;
      }
    } else if (it->name == "texts" && lists.texts) {
      const auto texts = Split(it->value, ';');
      if (texts.size() > 20) return *error = "more than 20 texts", false;
      for (size_t i = 0; i < texts.size(); ++i)
        if (!PutText(entry + lists.texts + 32 * i, 32, texts[i])) return *error = "text does not fit", false;
    } else {
      ++it;
      continue;
    }
    it = row.fields.erase(it);
  }
  return true;
}
}  // namespace middle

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

// The single sign-on token and reply buffers as this library reads and writes them.
namespace sso {
constexpr uint32_t kTextBytes = 24000;
constexpr uint32_t kTokenText = 2;                     // after the u16 capacity
constexpr uint32_t kReplyContext = 0;                  // u32
constexpr uint32_t kReplyToken = 4;                    // text[24000]
constexpr uint32_t kReplySealed = 4 + kTextBytes;      // text[24000]
constexpr uint32_t kReplyBytes = 4 + 2 * kTextBytes;   // 48004
constexpr char kDefaultChallenge[] = "VLDRNETC single sign-on challenge";
}  // namespace sso

constexpr int32_t kFailure = 2;   // a failure without detail
constexpr int32_t kOverlap = 3;   // refused: another call was running
constexpr int32_t kDeviceError = 4;  // the device said no; the detail says why

std::mutex g_detailMutex;
char g_detail[256] = "";

std::atomic<int> g_inFlight{0};

// The single sign-on responder's last accepted context and the challenge it sealed.
std::mutex g_ssoMutex;
kerberos::Acceptor g_sso;
std::string g_ssoChallenge;
// The detail a refused token leaves for the call that follows it.
char g_ssoDetail[256] = "";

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

  // A detail of the call's own (the script's `detail` still goes first).
  void SetDetail(std::string text) { detail_ = std::move(text); }

  int32_t Finish(int32_t result) {
    if (overlapped_) result = kOverlap;
    {
      std::lock_guard<std::mutex> hold(g_detailMutex);
      std::string fallback = *g_ssoDetail ? std::string(g_ssoDetail)
                                          : "no error after " + std::string(entry_) + " call " + std::to_string(call_.n());
      g_ssoDetail[0] = '\0';
      std::string text = call_.script().detail.value_or(detail_.value_or(fallback));
      std::snprintf(g_detail, sizeof g_detail, "%s", text.c_str());
    }
    return call_.Finish(result);
  }

 private:
  Call& call_;
  const char* entry_;
  bool overlapped_;
  std::optional<std::string> detail_;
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
  if (!call.ok()) return running.Finish(kFailure);
  // Login rules: with [tessera.login] the device takes only the name and password of a row (the
  // row's result, 0 by default, and detail); anything else is refused with result 4.
  const printer::Section* rules = call.SectionOf(kLoginRules);
  if (!rules || !request) return Plain(call, running);
  const auto* r = static_cast<const uint8_t*>(request);
  const std::string user(reinterpret_cast<const char*>(r + login::kUser),
                         strnlen(reinterpret_cast<const char*>(r + login::kUser), login::kTextBytes));
  const std::string password(reinterpret_cast<const char*>(r + login::kPassword),
                             strnlen(reinterpret_cast<const char*>(r + login::kPassword), login::kTextBytes));
  for (const printer::Row& row : rules->rows) {
    const std::string* u = row.Find("user");
    const std::string* p = row.Find("password");
    if (!u || !p || *u != user || *p != password) continue;
    int32_t result = 0;
    if (const std::string* v = row.Find("result"))
      if (auto n = printer::ParseNumber(*v)) result = static_cast<int32_t>(*n);
    if (const std::string* d = row.Find("detail")) running.SetDetail(*d);
    call.log().Add("rule", row.line);
    return running.Finish(call.Result(result));
  }
  running.SetDetail("login refused for \"" + user + "\"");
  call.log().Add("rule", "none");
  return running.Finish(call.Result(kDeviceError));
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

// A record of `layout` for the kind it describes (`wanted`), when the scenario has its section;
// another kind, or a scenario without it, answers by the result alone (no record is written).
int32_t Kinded(Call& call, Running& running, const RecordLayout& layout, DWORD kind, DWORD wanted, void* out) {
  if (!call.ok()) return running.Finish(kFailure);
  if (kind != wanted || !out || !call.SectionOf(layout)) return running.Finish(call.Result(0));
  std::vector<uint8_t> record(layout.size);
  if (!call.FillFixed(layout, record.data())) return running.Finish(kFailure);
  std::memcpy(out, record.data(), record.size());
  return running.Finish(call.Result(0));
}

VLDR_EXPORT LONG WINAPI TSRAGetDevicePermanentSetting(DWORD handle, DWORD kind, void* out) {
  Call call(kLibrary, "TSRAGetDevicePermanentSetting");
  Running running(call, "TSRAGetDevicePermanentSetting");
  call.log().Add("handle", handle).Add("kind", kind);
  return Kinded(call, running, kPermanentRecord, kind, 5, out);
}

VLDR_EXPORT LONG WINAPI TSRAGetDevicePermanentSettingForDriver(DWORD handle, DWORD value, DWORD kind, void* out) {
  Call call(kLibrary, "TSRAGetDevicePermanentSettingForDriver");
  Running running(call, "TSRAGetDevicePermanentSettingForDriver");
  call.log().Add("handle", handle).Add("value", value).Add("kind", kind);
  return Kinded(call, running, kPermanentRecord, kind, 5, out);
}

VLDR_EXPORT LONG WINAPI TSRAGetFileInfo(DWORD handle, DWORD kind, const void* request, void* out) {
  Call call(kLibrary, "TSRAGetFileInfo");
  Running running(call, "TSRAGetFileInfo");
  call.log().Add("handle", handle).Add("kind", kind);
  LogFileRequest(call.log(), request);
  return Kinded(call, running, kFileInfoRecord, kind, 9, out);
}

VLDR_EXPORT LONG WINAPI TSRAGetFileInfoForDriver(DWORD handle, DWORD value, DWORD kind, const void* request, void* out) {
  Call call(kLibrary, "TSRAGetFileInfoForDriver");
  Running running(call, "TSRAGetFileInfoForDriver");
  call.log().Add("handle", handle).Add("value", value).Add("kind", kind);
  LogFileRequest(call.log(), request);
  return Kinded(call, running, kFileInfoRecord, kind, 9, out);
}

// The record of [tessera.middle-server] and its entries; the count is the number of entry rows
// unless the head gives one. Only the head and the entries are written: the caller's record is
// 903772 bytes.
VLDR_EXPORT LONG WINAPI TSRAGetMiddleServerSetting(DWORD handle, const char* language, void* out) {
  Call call(kLibrary, "TSRAGetMiddleServerSetting");
  Running running(call, "TSRAGetMiddleServerSetting");
  call.log().Add("handle", handle).AddText("language", language, 32);
  const printer::Section* head = call.SectionOf(middle::kHeadRecord);
  if (!call.ok() || !out || !head || head->rows.empty()) return running.Finish(kFailure);
  std::vector<uint8_t> record(middle::kRecordBytes, 0);
  if (!call.FillRecord(middle::kHeadRecord, head->rows[0], record.data())) return running.Finish(kFailure);
  const printer::RecordLayout entryLayout{"tessera.middle-server.entry", middle::kEntryBytes, middle::kType0};
  const printer::Section* entries = call.SectionOf(entryLayout);
  uint32_t rows = 0;
  for (const printer::Row& given : entries ? entries->rows : std::vector<printer::Row>{}) {
    if (rows == middle::kEntrySlots) break;
    printer::Row row = given;
    const std::string* type = row.Find("type");
    middle::Lists lists;
    const printer::RecordLayout layout = middle::LayoutOf(type ? printer::ParseNumber(*type).value_or(0) : 0, &lists);
    uint8_t* entry = record.data() + middle::kEntriesAt + rows * middle::kEntryBytes;
    std::string error;
    if (!middle::PutLists(row, lists, entry, &error)) {
      call.Fail(call.Where(row) + ": " + error);
      return running.Finish(kFailure);
    }
    if (!call.FillRecord(layout, row, entry)) return running.Finish(kFailure);
    ++rows;
  }
  if (!head->rows[0].Find("count")) {
    const uint16_t count = static_cast<uint16_t>(rows);
    std::memcpy(record.data() + middle::kCountAt, &count, sizeof count);
  }
  call.log().Add("entries", rows);
  std::memcpy(out, record.data(), middle::kRecordBytes);
  return running.Finish(call.Result(0));
}

// The device's side of the single sign-on: [tessera.sso] row context=ID [challenge=TEXT]
// [keytab=PATH] [enctype=N] [reject=1]. A token that does not decode or that the acceptor
// refuses, or a row with reject=1, is a device error (result 4) with its detail.
VLDR_EXPORT LONG WINAPI TSRAGetSingleSignOnInfo(DWORD handle, void* token, void* reply, void* replySize) {
  Call call(kLibrary, "TSRAGetSingleSignOnInfo");
  Running running(call, "TSRAGetSingleSignOnInfo");
  call.log().Add("handle", handle);
  if (!call.ok()) return running.Finish(kFailure);
  const printer::Section* section = call.scenario() ? call.scenario()->Find("tessera.sso") : nullptr;
  if (!section || section->rows.empty() || !token || !reply || !replySize) return running.Finish(kFailure);
  const printer::Row& row = section->rows.front();
  DWORD room = 0;
  std::memcpy(&room, replySize, 4);
  call.log().Add("reply.size", room);
  if (room < sso::kReplyBytes) return running.Finish(kFailure);
  WORD capacity = 0;
  std::memcpy(&capacity, token, 2);
  const char* text = static_cast<const char*>(token) + sso::kTokenText;
  const size_t bound = capacity < sso::kTextBytes ? capacity : sso::kTextBytes;
  const size_t length = strnlen(text, bound);
  call.log().Add("token.capacity", capacity).Add("token.length", static_cast<int64_t>(length));
  if (length == bound) return running.Finish(kFailure);

  auto field = [&](const char* name) -> std::string {
    const std::string* v = row.Find(name);
    return v ? *v : std::string();
  };
  const auto context = printer::ParseNumber(field("context"));
  const auto enctype = printer::ParseNumber(field("enctype").empty() ? "0" : field("enctype"));
  if (!context || !enctype) {
    call.Fail(call.scenario()->Where(row) + ": [tessera.sso] needs a numeric context (and enctype)");
    return running.Finish(kFailure);
  }
  const std::string challenge = row.Find("challenge") ? field("challenge") : sso::kDefaultChallenge;

  std::lock_guard<std::mutex> hold(g_ssoMutex);
  std::string decoded, replyToken, sealed;
  bool accepted = kerberos::Base64Decode(std::string(text, length), &decoded) && !decoded.empty() &&
                  g_sso.Accept(decoded, &replyToken, field("keytab"), static_cast<int32_t>(*enctype)) &&
                  g_sso.Seal(challenge, &sealed);
  std::string detail = accepted ? std::string() : g_sso.error().empty() ? "the token is not Base64" : g_sso.error();
  if (accepted && field("reject") == "1") {
    accepted = false;
    detail = "single sign-on refused by the device";
  }
  call.log().Add("client", g_sso.client()).Add("service", g_sso.service()).Add("accepted", accepted ? 1 : 0);
  if (!accepted) {
    g_sso.Reset();
    g_ssoChallenge.clear();
    {
      std::lock_guard<std::mutex> holdDetail(g_detailMutex);
      std::snprintf(g_ssoDetail, sizeof g_ssoDetail, "%s", detail.c_str());
    }
    return running.Finish(call.Result(kDeviceError));
  }
  const std::string replyText = kerberos::Base64Encode(replyToken);
  const std::string sealedText = kerberos::Base64Encode(sealed);
  if (replyText.size() >= sso::kTextBytes || sealedText.size() >= sso::kTextBytes) return running.Finish(kFailure);
  auto* out = static_cast<uint8_t*>(reply);
  std::memset(out, 0, sso::kReplyBytes);
  const uint32_t id = static_cast<uint32_t>(*context);
  std::memcpy(out + sso::kReplyContext, &id, 4);
  std::memcpy(out + sso::kReplyToken, replyText.c_str(), replyText.size() + 1);
  std::memcpy(out + sso::kReplySealed, sealedText.c_str(), sealedText.size() + 1);
  g_ssoChallenge = challenge;
  call.log().Add("context", id);
  return running.Finish(call.Result(0));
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

// Test control: 1 when `mic` (its `length` bytes, a signature token and zeros of room) is the
// client's signature over the challenge of the last accepted single sign-on, else 0.
VLDR_EXPORT DWORD WINAPI TestCtl_SsoVerifyMic(const BYTE* mic, DWORD length) {
  std::lock_guard<std::mutex> hold(g_ssoMutex);
  if (!mic || g_ssoChallenge.empty()) return 0;
  return g_sso.VerifyMic(g_ssoChallenge, std::string(reinterpret_cast<const char*>(mic), length)) ? 1 : 0;
}

}  // extern "C"
