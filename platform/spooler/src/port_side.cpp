// Jobs that end on a USB port go on to the printer's port side: the module named by the setting
// PORTSIDE, loaded once for the process (what it has set in motion, such as a reply written
// later, may outlive the call), gets the job's bytes; a job it took has been printed and leaves
// the queue, as a printed job leaves a Windows queue.
#include "job_store.h"
#include "port_store.h"
#include "printer_handle.h"
#include "queue_store.h"

#include <plat/ports.h>
#include <plat/settings.h>
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace plat::spool {
namespace {

constexpr DWORD kMaxJobBytes = 16u << 20;  // a status job is a few hundred bytes

PortSideReceiveJobFn PortSideEntry(const std::string& module) {
  static std::mutex m;
  static std::map<std::string, PortSideReceiveJobFn>& loaded = *new std::map<std::string, PortSideReceiveJobFn>();
  std::lock_guard<std::mutex> g(m);
  if (auto it = loaded.find(module); it != loaded.end()) return it->second;
  PortSideReceiveJobFn entry = nullptr;
  if (HMODULE h = LoadLibraryW(win::Utf8ToUtf16(module).c_str()))
    entry = win::GetProc<PortSideReceiveJobFn>(h, "PortSide_ReceiveJob");
  loaded[module] = entry;
  return entry;
}

}  // namespace

bool DeliverToPortSide(const std::u16string& queue, DWORD jobId, const std::string& spoolFile) {
  const std::string module = plat::SettingOr("PORTSIDE", "");
  if (module.empty() || jobId == 0) return false;
  Queue q;
  Port port;
  if (ReadQueue(queue, &q) != ERROR_SUCCESS || ReadPort(q.port, &port) != ERROR_SUCCESS ||
      !win::StrEqualNoCase(port.monitor.c_str(), kUsbMonitor))
    return false;
  PortSideReceiveJobFn entry = PortSideEntry(module);
  if (!entry) return false;
  std::ifstream in(spoolFile, std::ios::binary);
  std::vector<BYTE> bytes;
  for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() <= kMaxJobBytes; ++it)
    bytes.push_back(static_cast<BYTE>(*it));
  if (!in.good() && !in.eof()) return false;
  if (bytes.size() > kMaxJobBytes) return false;
  if (!entry(q.name.c_str(), port.name.c_str(), jobId, bytes.data(), static_cast<DWORD>(bytes.size()))) return false;
  Job job;
  if (ReadJob(queue, jobId, &job) == ERROR_SUCCESS) RemoveJob(job);
  return true;
}

}  // namespace plat::spool
