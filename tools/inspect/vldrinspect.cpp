// vldrinspect: loads VLDRPROC.DLL from a folder through LoadLibraryW of its absolute path, as the
// driver's other modules load it, and reports what its start-up found: the resource modules
// beside it, the memory it holds while loaded (the message buffer), and, read in this program
// with the library's own model-data reader, the sections of the VLDRPROC.VPD beside it. Then it
// unloads the library and checks that everything went with it.
//
// With a queue it also reports what the driver's modules see of that queue through the library's
// exports: every device capability, the default DEVMODE and the merge of a public DEVMODE made
// from the options (--json: that report alone, as one JSON object).
//
//   vldrinspect [FOLDER] [--queue NAME] [--paper NAME|CODE] [--orientation portrait|landscape]
//               [--duplex none|long|short] [--json]
//   vldrinspect [FOLDER] --bdc ADDRESS [--community TEXT]   (the Bdc device report alone)
//   vldrinspect [FOLDER] --address QUEUE   (the printer address, the pre-check and, for a USB
//               queue, the printer's options and trays; the report alone)
//   vldrinspect [FOLDER] --control-info QUEUE   (the refresh of the queue's job-control record
//               against the printer and the stored state it leaves; the report alone)
//   (FOLDER defaults to the folder of this program; the merge options and --json name the
//   sample queue "TX-63" unless --queue names another)
//   vldrinspect [FOLDER] --sso QUEUE   (the print start's single sign-on for the queue's printer
//               in the caller's Kerberos realm, what it stored and the printer's verdict on the
//               stored signature; the report alone)
//   vldrinspect [FOLDER] --road QUEUE [--wakes N]   (the road and Tessera API version of the
//               queue's printer, a new communication context, N wake-on-call runs (default 2)
//               and the context's delete; the report alone)
//   vldrinspect [FOLDER] --print-start QUEUE   (print start, printer event and property sheets in
//               one conversation: option changes, results, the job key's setting and length, the
//               progress window as the window layer saw it; the report alone)
//   vldrinspect [FOLDER] --snmp ADDRESS [--community TEXT]
//   vldrinspect [FOLDER] --device QUEUE [--community TEXT]   (the device inquiry of the queue, run
//               twice on the network road, with the device calls of each run; the report alone)
//   (the printer's answers through the MIB exports; the community defaults to "public")
//
// Exit status 0 when the library loaded and unloaded cleanly, its model data was usable (and the
// queue report succeeded).
#include "address_report.h"
#include "control_info_report.h"
#include "bdc_report.h"
#include "device_report.h"
#include "model_summary.h"
#include "queue_capabilities.h"
#include "road_report.h"
#include "print_start_report.h"
#include "sso_report.h"
#include "snmp_report.h"
#include "devmode_summary.h"
#include "vpd_file.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/module.h>
#include <win/text.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string Join(const std::u16string& folder, const char16_t* name) {
  std::u16string path = folder;
  if (!path.empty() && path.back() != u'/') path.push_back(u'/');
  return path + name;
}

std::string Narrow(const std::u16string& s) { return win::Utf16ToUtf8(s); }

// Runs one report with the library loaded, as the single-report options do; 1 when it does not load.
template <typename Report>
int WithLibrary(const std::u16string& proc, Report report) {
  HMODULE module = LoadLibraryW(proc.c_str());
  if (!module) {
    std::fprintf(stderr, "vldrinspect: %s could not be loaded\n", Narrow(proc).c_str());
    return 1;
  }
  const int status = report(module);
  FreeLibrary(module);
  return status;
}

const char* YesNo(bool b) { return b ? "loaded" : "not loaded"; }

// A section name as text: its bytes up to the NUL, or empty when it holds anything but printable
// ASCII or has no NUL in its field.
std::string SectionName(const VpdSectionEntry& entry) {
  std::string name;
  for (char c : entry.name) {
    if (c == 0) return name;
    if (c < 0x20 || c > 0x7E) return {};
    name.push_back(c);
  }
  return {};
}

// Lists the sections of the model data; the reason when the file is absent or its directory
// cannot be the model data's (then the library runs on its built-in defaults), else empty.
std::string ListSections(const std::u16string& path) {
  VpdFileHolder file(Vpd_OpenFile(path.c_str()));
  if (!file) {
    std::printf("model data: %s absent\n", Narrow(path).c_str());
    return "it is absent";
  }
  const DWORD size = Vpd_FileSize(file.get());
  std::printf("model data: %s, %lu bytes\n", Narrow(path).c_str(), static_cast<unsigned long>(size));
  DWORD header[2] = {};
  if (Vpd_ReadAt(file.get(), header, sizeof header, 0) != static_cast<int>(sizeof header)) return "it has no header";
  if (header[1] > size || header[1] < kVpdFirstEntry) return "its directory ends outside the file";
  // Walk the directory as the reader's lookup does: forward only, below the directory end.
  DWORD at = kVpdFirstEntry;
  int sections = 0;
  while (at < header[1]) {
    VpdSectionEntry entry;
    VpdSectionHeader sh;
    if (!Vpd_ReadEntry(file.get(), at, &entry) || !Vpd_ReadSectionHeader(file.get(), at + kVpdEntrySize, &sh))
      return "the directory entry at offset " + std::to_string(at) + " lies outside the file";
    const std::string name = SectionName(entry);
    if (name.empty()) return "the directory entry at offset " + std::to_string(at) + " names no section";
    bool found = Vpd_FindSection(file.get(), name.c_str()) == at;
    std::printf("  section %-32s records %5lu  flags 0x%04lx%s\n", name.c_str(), static_cast<unsigned long>(sh.count),
                static_cast<unsigned long>(entry.flags), found ? "" : "  (not reachable by name)");
    ++sections;
    if (entry.next <= at) break;
    at = entry.next;
  }
  std::printf("  %d section(s)\n", sections);
  return sections ? std::string() : "it holds no section";
}

}  // namespace

int main(int argc, char** argv) {
  std::u16string folder;
  QueueRequest request;
  bool queueReport = false;
  BdcRequest bdc;  // its community serves the SNMP report too
  std::string snmpAddress;
  std::string addressQueue;
  std::string deviceQueue;
  std::string controlQueue;
  std::string roadQueue;
  std::string printStartQueue;
  std::string ssoQueue;
  int wakes = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--address" || arg == "--device" || arg == "--road" || arg == "--wakes" || arg == "--control-info" ||
        arg == "--print-start" || arg == "--sso") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vldrinspect: %s needs a value\n", arg.c_str());
        return 2;
      }
      const std::string value = argv[++i];
      if (arg == "--address") addressQueue = value;
      else if (arg == "--device") deviceQueue = value;
      else if (arg == "--road") roadQueue = value;
      else if (arg == "--control-info") controlQueue = value;
      else if (arg == "--print-start") printStartQueue = value;
      else if (arg == "--sso") ssoQueue = value;
      else if ((wakes = std::atoi(value.c_str())) < 0 || wakes > 100) {
        std::fprintf(stderr, "vldrinspect: --wakes takes 0 to 100\n");
        return 2;
      }
      continue;
    }
    std::string* value = arg == "--paper" ? &request.paper : arg == "--orientation" ? &request.orientation
                       : arg == "--duplex" ? &request.duplex : arg == "--bdc" ? &bdc.address
                       : arg == "--community" ? &bdc.community : arg == "--snmp" ? &snmpAddress : nullptr;
    if (arg == "--json") {
      request.json = queueReport = true;
    } else if (arg == "--queue" || value) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vldrinspect: %s needs a value\n", arg.c_str());
        return 2;
      }
      if (value) *value = argv[++i];
      else request.queue = win::Utf8ToUtf16(argv[++i]);
      queueReport = queueReport || (value != &bdc.address && value != &bdc.community && value != &snmpAddress);
    } else if (folder.empty() && arg.rfind("--", 0) != 0) {
      folder = win::Utf8ToUtf16(arg);
    } else {
      std::fprintf(stderr, "vldrinspect: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (queueReport && request.queue.empty()) request.queue = u"TX-63";
  if (folder.empty()) {
    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    folder = program;
    folder.resize(folder.find_last_of(u'/') == std::u16string::npos ? 0 : folder.find_last_of(u'/'));
  }
  if (folder.empty() || folder[0] != u'/') {
    std::fprintf(stderr, "vldrinspect: the folder must be an absolute path\n");
    return 2;
  }
  const std::u16string proc = Join(folder, u"VLDRPROC.DLL");
  const std::u16string mods = Join(folder, u"VLDRMODS.DLL");
  const std::u16string modr = Join(folder, u"VLDRMODR.DLL");

  if (!bdc.address.empty()) return WithLibrary(proc, [&](HMODULE module) { return PrintBdcReport(module, bdc); });
  if (!snmpAddress.empty())
    return WithLibrary(proc, [&](HMODULE module) { return PrintSnmpReport(module, snmpAddress, bdc.community); });
  if (!roadQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) {
      return PrintRoadReport(module, Join(folder, u"VLDRPROC.VPD"), win::Utf8ToUtf16(roadQueue), wakes);
    });
  if (!printStartQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) {
      return PrintPrintStartReport(module, Join(folder, u"VLDRPROC.VPD"), win::Utf8ToUtf16(printStartQueue));
    });
  if (!addressQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) { return PrintAddressReport(module, win::Utf8ToUtf16(addressQueue)); });
  if (!controlQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) { return PrintControlInfoReport(module, win::Utf8ToUtf16(controlQueue)); });
  if (!ssoQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) { return PrintSsoReport(module, folder, win::Utf8ToUtf16(ssoQueue)); });
  if (!deviceQueue.empty())
    return WithLibrary(proc, [&](HMODULE module) {
      return PrintDeviceReport(module, Join(folder, u"VLDRPROC.VPD"), win::Utf8ToUtf16(deviceQueue), bdc.community);
    });
  if (request.json)
    return WithLibrary(proc, [&](HMODULE module) { return PrintQueueCapabilities(module, request); });
  const size_t blocksBefore = win::LiveBlockCount();
  const uint64_t bytesBefore = win::LiveBlockBytes();
  const uint64_t largestBefore = win::LargestLiveBlockBytes();
  HMODULE module = LoadLibraryW(proc.c_str());
  if (!module) {
    std::printf("VLDRPROC.DLL: %s could not be loaded (error %lu)\n", Narrow(proc).c_str(),
                static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::printf("VLDRPROC.DLL: %s attached\n", Narrow(proc).c_str());
  std::printf("dialog-template module VLDRMODS.DLL: %s\n", YesNo(GetModuleHandleW(mods.c_str()) != nullptr));
  std::printf("animation module VLDRMODR.DLL: %s\n", YesNo(GetModuleHandleW(modr.c_str()) != nullptr));
  // The largest block start-up made is the message buffer.
  const uint64_t largest = win::LargestLiveBlockBytes();
  std::printf("memory held after start-up: %lu block(s), %llu bytes, the largest %llu bytes\n",
              static_cast<unsigned long>(win::LiveBlockCount() - blocksBefore),
              static_cast<unsigned long long>(win::LiveBlockBytes() - bytesBefore),
              static_cast<unsigned long long>(largest > largestBefore ? largest : 0));
  auto setChildInfo = win::GetProc<LONG(WINAPI*)()>(module, "SetChildInfo");
  std::printf("SetChildInfo: %s\n", setChildInfo ? (setChildInfo() == 0 ? "exported, returns 0" : "exported, WRONG result")
                                                 : "MISSING");
  // Model data that is absent or damaged leaves the library on its built-in defaults: said so,
  // instead of a summary of those defaults that reads as if all were well.
  const std::string unusable = ListSections(Join(folder, u"VLDRPROC.VPD"));
  if (unusable.empty()) {
    PrintModelSummary(Join(folder, u"VLDRPROC.VPD"));
    PrintDevmodeSummary(Join(folder, u"VLDRPROC.VPD"));
  } else {
    std::printf("model: the model data is unusable (%s); the library runs on its built-in defaults\n",
                unusable.c_str());
  }
  const int queueStatus = queueReport ? PrintQueueCapabilities(module, request) : 0;

  FreeLibrary(module);
  bool clean = !GetModuleHandleW(proc.c_str()) && !GetModuleHandleW(mods.c_str()) && !GetModuleHandleW(modr.c_str()) &&
               win::LiveBlockCount() == blocksBefore;
  std::printf("after detach: %s\n", clean ? "library, resource modules and memory released" : "SOMETHING LEFT BEHIND");
  if (queueStatus) return queueStatus;
  return clean && setChildInfo && unusable.empty() ? 0 : 1;
}
