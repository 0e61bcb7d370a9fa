// The inspector's queue report over VLDRPROC's exports.
#include "queue_capabilities.h"

#include "private_devmode.h"

#include <win/devcaps.h>
#include <win/devmode.h>
#include <win/error.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ResetDevFn = int(WINAPI*)(BYTE*, void*, void*);
using ResetDocFn = LONG(WINAPI*)(DEVMODEW*, BYTE*, void*, const WCHAR*);
using CapsFn = LONG(WINAPI*)(const DEVMODEW*, const BYTE*, const BYTE*, void*, DWORD, void*, HANDLE);
using MergeFn = void(WINAPI*)(DEVMODEW*, BYTE*, void*, const DEVMODEW*, const WCHAR*, const BYTE*);

constexpr size_t kDeviceDevmodeBytes = 6952;
constexpr size_t kDeviceSettingsAt = 132;

std::string Narrow(const std::u16string& s) { return win::Utf16ToUtf8(s); }

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

// A small writer that prints the same facts as text lines or as one JSON object.
class Report {
 public:
  explicit Report(bool json) : json_(json) {}
  void Begin(const char* name) {
    if (json_) std::printf("%s%s: {", Sep(), Quote(name).c_str()), first_ = true;
    else std::printf("%s:\n", name);
    ++depth_;
  }
  void End() {
    --depth_;
    if (json_) std::printf("}"), first_ = false;
  }
  void BeginList(const char* name) {
    if (json_) std::printf("%s%s: [", Sep(), Quote(name).c_str()), first_ = true;
    else std::printf("  %s:\n", name);
  }
  void EndList() {
    if (json_) std::printf("]"), first_ = false;
  }
  void Item(const std::string& text, const std::string& jsonObject) {
    if (json_) std::printf("%s%s", Sep(), jsonObject.c_str());
    else std::printf("    %s\n", text.c_str());
  }
  void Number(const char* name, long value) {
    if (json_) std::printf("%s%s: %ld", Sep(), Quote(name).c_str(), value);
    else std::printf("  %-22s %ld\n", name, value);
  }
  void Text(const char* name, const std::string& value) {
    if (json_) std::printf("%s%s: %s", Sep(), Quote(name).c_str(), Quote(value).c_str());
    else std::printf("  %-22s %s\n", name, value.c_str());
  }
  bool json() const { return json_; }

 private:
  const char* Sep() {
    const char* s = first_ ? "" : ", ";
    first_ = false;
    return s;
  }
  bool json_;
  bool first_ = true;
  int depth_ = 0;
};

std::string Field(const WCHAR* text, size_t chars) { return Narrow(std::u16string(text, win::StrLenBounded(text, chars))); }

struct Papers {
  std::vector<WORD> codes;
  std::vector<std::string> names;
  std::vector<LONG> sizes;
};

Papers AskPapers(CapsFn caps, const DEVMODEW& pub, const BYTE* dm, const BYTE* dev, HANDLE printer) {
  Papers p;
  const LONG n = caps(&pub, dm, dev, nullptr, DC_PAPERS, nullptr, printer);
  if (n <= 0) return p;
  p.codes.resize(n);
  std::vector<WCHAR> names(64 * static_cast<size_t>(n));
  p.sizes.resize(2 * static_cast<size_t>(n));
  caps(&pub, dm, dev, nullptr, DC_PAPERS, p.codes.data(), printer);
  caps(&pub, dm, dev, nullptr, DC_PAPERNAMES, names.data(), printer);
  caps(&pub, dm, dev, nullptr, DC_PAPERSIZE, p.sizes.data(), printer);
  for (LONG i = 0; i < n; ++i) p.names.push_back(Field(names.data() + 64 * i, 64));
  return p;
}

void PrintDevmode(Report& r, const char* title, const DEVMODEW& pub, const BYTE* dm) {
  using namespace pdm;
  r.Begin(title);
  r.Number("paper code", Pdm_Get(dm, kPaperCode));
  r.Text("form name", Field(pub.dmFormName, CCHFORMNAME));
  r.Number("paper width (0.1 mm)", Pdm_Get(dm, kPaperWidth));
  r.Number("paper length (0.1 mm)", Pdm_Get(dm, kPaperLength));
  r.Number("orientation", Pdm_Get(dm, kOrientation));
  r.Number("copies", Pdm_Get(dm, kCopies));
  r.Number("input tray", Pdm_Get(dm, kInTray));
  r.Number("media type", Pdm_Get(dm, kMediaType));
  r.Number("resolution x", Pdm_Get(dm, kResolutionX));
  r.Number("resolution y", Pdm_Get(dm, kResolutionY));
  r.Number("select colour", Pdm_Get(dm, kSelectColor));
  r.Number("double sides", Pdm_Get(dm, kDoubleSides));
  r.Number("binding edge", Pdm_Get(dm, kBindingEdge));
  r.Number("n-up", Pdm_Get(dm, kNup) ? Pdm_Get(dm, kNupOp) : 0);
  r.Number("public dmPaperSize", pub.dmPaperSize);
  r.Number("public dmOrientation", pub.dmOrientation);
  r.Number("public dmDuplex", pub.dmDuplex);
  r.Number("public dmColor", pub.dmColor);
  r.Number("public dmCopies", pub.dmCopies);
  r.End();
}

bool BuildRequest(const QueueRequest& q, const Papers& papers, DEVMODEW* app) {
  *app = {};
  app->dmSize = sizeof *app;
  app->dmSpecVersion = DM_SPECVERSION;
  if (!q.paper.empty()) {
    char* end = nullptr;
    const long code = std::strtol(q.paper.c_str(), &end, 10);
    LONG found = -1;
    if (end && *end == 0) found = code;
    for (size_t i = 0; found < 0 && i < papers.names.size(); ++i) {
      const std::string& name = papers.names[i];
      if (win::StrEqualNoCase(name.c_str(), q.paper.c_str()) ||
          (name.size() > q.paper.size() && win::StrEqualNoCase(name.substr(0, q.paper.size()).c_str(), q.paper.c_str()) &&
           (name[q.paper.size()] == ' ' || name[q.paper.size()] == '(')))
        found = papers.codes[i];
    }
    if (found < 0) {
      std::fprintf(stderr, "vldrinspect: the queue offers no paper \"%s\"\n", q.paper.c_str());
      return false;
    }
    app->dmFields |= DM_PAPERSIZE;
    app->dmPaperSize = static_cast<SHORT>(found);
  }
  if (!q.orientation.empty()) {
    if (q.orientation != "portrait" && q.orientation != "landscape") {
      std::fprintf(stderr, "vldrinspect: --orientation is portrait or landscape\n");
      return false;
    }
    app->dmFields |= DM_ORIENTATION;
    app->dmOrientation = q.orientation == "portrait" ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  }
  if (!q.duplex.empty()) {
    static const std::pair<const char*, SHORT> kDuplex[] = {{"none", DMDUP_SIMPLEX}, {"long", DMDUP_VERTICAL}, {"short", DMDUP_HORIZONTAL}};
    bool known = false;
    for (const auto& [word, value] : kDuplex)
      if (q.duplex == word) app->dmDuplex = value, known = true;
    if (!known) {
      std::fprintf(stderr, "vldrinspect: --duplex is none, long or short\n");
      return false;
    }
    app->dmFields |= DM_DUPLEX;
    if (!app->dmOrientation) app->dmOrientation = DMORIENT_PORTRAIT;
  }
  return true;
}

}  // namespace

int PrintQueueCapabilities(HMODULE module, const QueueRequest& q) {
  const auto resetDev = win::GetProc<ResetDevFn>(module, "Prc_ResetDevDMode");
  const auto resetDoc = win::GetProc<ResetDocFn>(module, "Prc_ResetDocDMode");
  const auto caps = win::GetProc<CapsFn>(module, "Prc_DeviceCapabilities");
  const auto merge = win::GetProc<MergeFn>(module, "Prc_MergeDMode");
  if (!resetDev || !resetDoc || !caps || !merge) {
    std::printf("queue %s: VLDRPROC.DLL lacks the DEVMODE exports\n", Narrow(q.queue).c_str());
    return 1;
  }
  HANDLE printer = nullptr;
  if (!OpenPrinterW(q.queue.c_str(), &printer, nullptr)) {
    std::printf("queue %s: cannot be opened (error %lu)\n", Narrow(q.queue).c_str(), static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::vector<BYTE> device(kDeviceDevmodeBytes), dm(kPrivateDevmodeSize);
  DEVMODEW pub{};
  pub.dmSize = sizeof pub;
  pub.dmSpecVersion = DM_SPECVERSION;
  pub.dmDriverExtra = static_cast<WORD>(kPrivateDevmodeSize);
  resetDev(device.data(), nullptr, nullptr);
  resetDoc(&pub, dm.data(), nullptr, q.queue.c_str());
  const BYTE* settings = device.data() + kDeviceSettingsAt;

  Report r(q.json);
  if (r.json()) std::printf("{");
  r.Text("queue", Narrow(q.queue));
  r.Begin("capabilities");
  const Papers papers = AskPapers(caps, pub, dm.data(), device.data(), printer);
  r.BeginList("papers");
  for (size_t i = 0; i < papers.codes.size(); ++i) {
    char text[200], json[300];
    std::snprintf(text, sizeof text, "%5u  %-40s %5ld x %5ld (0.1 mm)", papers.codes[i], papers.names[i].c_str(),
                  static_cast<long>(papers.sizes[2 * i]), static_cast<long>(papers.sizes[2 * i + 1]));
    std::snprintf(json, sizeof json, "{\"code\": %u, \"name\": %s, \"width\": %ld, \"length\": %ld}", papers.codes[i],
                  Quote(papers.names[i]).c_str(), static_cast<long>(papers.sizes[2 * i]), static_cast<long>(papers.sizes[2 * i + 1]));
    r.Item(text, json);
  }
  r.EndList();
  const LONG bins = caps(&pub, dm.data(), device.data(), nullptr, DC_BINS, nullptr, printer);
  r.BeginList("bins");
  if (bins > 0) {
    std::vector<WORD> values(bins);
    std::vector<WCHAR> names(24 * static_cast<size_t>(bins));
    caps(&pub, dm.data(), device.data(), nullptr, DC_BINS, values.data(), printer);
    caps(&pub, dm.data(), device.data(), nullptr, DC_BINNAMES, names.data(), printer);
    for (LONG i = 0; i < bins; ++i) {
      const std::string name = Field(names.data() + 24 * i, 24);
      r.Item(std::to_string(values[i]) + "  " + name,
             "{\"bin\": " + std::to_string(values[i]) + ", \"name\": " + Quote(name) + "}");
    }
  }
  r.EndList();
  const LONG media = caps(&pub, dm.data(), device.data(), nullptr, DC_MEDIATYPES, nullptr, printer);
  r.BeginList("media types");
  if (media > 0) {
    std::vector<DWORD> values(media);
    std::vector<WCHAR> names(64 * static_cast<size_t>(media));
    caps(&pub, dm.data(), device.data(), nullptr, DC_MEDIATYPES, values.data(), printer);
    caps(&pub, dm.data(), device.data(), nullptr, DC_MEDIATYPENAMES, names.data(), printer);
    for (LONG i = 0; i < media; ++i) {
      const std::string name = Field(names.data() + 64 * i, 64);
      r.Item(std::to_string(values[i]) + "  " + name,
             "{\"value\": " + std::to_string(values[i]) + ", \"name\": " + Quote(name) + "}");
    }
  }
  r.EndList();
  const LONG resolutions = caps(&pub, dm.data(), device.data(), nullptr, DC_ENUMRESOLUTIONS, nullptr, printer);
  r.BeginList("resolutions");
  if (resolutions > 0) {
    std::vector<LONG> pairs(2 * static_cast<size_t>(resolutions));
    caps(&pub, dm.data(), device.data(), nullptr, DC_ENUMRESOLUTIONS, pairs.data(), printer);
    for (LONG i = 0; i < resolutions; ++i) {
      const std::string x = std::to_string(pairs[2 * i]), y = std::to_string(pairs[2 * i + 1]);
      r.Item(x + " x " + y + " dpi", "{\"x\": " + x + ", \"y\": " + y + "}");
    }
  }
  r.EndList();
  static const std::pair<DWORD, const char*> kScalars[] = {
      {DC_FIELDS, "DC_FIELDS"}, {DC_MINEXTENT, "DC_MINEXTENT"}, {DC_MAXEXTENT, "DC_MAXEXTENT"},
      {DC_DUPLEX, "DC_DUPLEX"}, {DC_SIZE, "DC_SIZE"}, {DC_EXTRA, "DC_EXTRA"}, {DC_VERSION, "DC_VERSION"},
      {DC_DRIVER, "DC_DRIVER"}, {DC_TRUETYPE, "DC_TRUETYPE"}, {DC_ORIENTATION, "DC_ORIENTATION"},
      {DC_COPIES, "DC_COPIES"}, {DC_COLLATE, "DC_COLLATE"}, {DC_PRINTRATE, "DC_PRINTRATE"},
      {DC_PRINTRATEUNIT, "DC_PRINTRATEUNIT"}, {DC_PRINTERMEM, "DC_PRINTERMEM"}, {DC_MEDIAREADY, "DC_MEDIAREADY"},
      {DC_STAPLE, "DC_STAPLE"}, {DC_PRINTRATEPPM, "DC_PRINTRATEPPM"}, {DC_COLORDEVICE, "DC_COLORDEVICE"},
      {DC_NUP, "DC_NUP"},
  };
  for (const auto& [index, name] : kScalars) r.Number(name, caps(&pub, dm.data(), device.data(), nullptr, index, nullptr, printer));
  r.End();
  PrintDevmode(r, "default DEVMODE", pub, dm.data());

  int status = 0;
  if (!q.paper.empty() || !q.orientation.empty() || !q.duplex.empty()) {
    DEVMODEW app{};
    if (BuildRequest(q, papers, &app)) {
      merge(&pub, dm.data(), nullptr, &app, q.queue.c_str(), settings);
      PrintDevmode(r, "after merge", pub, dm.data());
    } else {
      status = 2;
    }
  }
  if (r.json()) std::printf("}\n");
  ClosePrinter(printer);
  return status;
}
