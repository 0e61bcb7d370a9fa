// The port side of a USB printer, as the spooler stand-in hands it the jobs that end on a USB
// port (plat/ports.h): it reads the status job's request, writes the reply the printer scenario
// describes into the file the job names, and logs every job it saw (setting PORTSIDE_LOG).
//
// The reply is written through the layer with no sharing, so whoever opens it with no sharing
// either waits for the whole reply or gets it whole. Its path comes from the job: only a file
// directly inside the user's own temporary folder is written, never a path the job could aim
// elsewhere. A reply given "late" is written once the test's virtual clock reaches its time, a
// "held" one is opened at once, half written and finished then.
#include "status_reply.h"

#include <plat/clock_testing.h>
#include <plat/settings.h>
#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

void Log(const std::string& line) {
  const std::string path = plat::SettingOr("PORTSIDE_LOG", "");
  if (path.empty()) return;
  std::ofstream(path, std::ios::app) << "PORTSIDE " << line << "\n";
}

// True for a plain file name directly inside the user's temporary folder.
bool InTempFolder(const std::string& path) {
  char folder[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH || path.size() <= n || path.compare(0, n, folder) != 0) return false;
  const std::string name = path.substr(n);
  return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

struct OpenReply {
  HANDLE file = INVALID_HANDLE_VALUE;
  ~OpenReply() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  bool Open(const std::string& path) {
    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE;
  }
  void Write(std::string_view bytes) {
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
};

void WriteWhole(const std::string& path, const std::string& text) {
  OpenReply reply;
  if (reply.Open(path)) reply.Write(text);
}

}  // namespace

extern "C" VLDR_EXPORT BOOL WINAPI PortSide_ReceiveJob(LPCWSTR queue, LPCWSTR port, DWORD jobId, const BYTE* data,
                                                       DWORD size) {
  const std::string job(reinterpret_cast<const char*>(data), size);
  const portside::StatusRequest request = portside::ParseStatusJob(job);
  std::string head = "job queue=\"" + win::Utf16ToUtf8(queue ? queue : u"") + "\" port=\"" +
                     win::Utf16ToUtf8(port ? port : u"") + "\" id=" + std::to_string(jobId) +
                     " bytes=" + std::to_string(size);
  if (!request.optionStatus || request.replyPath.empty()) {
    Log(head + " status=no");
    return TRUE;  // printed, nothing to answer
  }
  head += " reply=\"" + request.replyPath + "\"";
  if (!InTempFolder(request.replyPath)) {
    Log(head + " refused=outside-temp-folder");
    return TRUE;
  }
  std::string error;
  auto plan = portside::PlanReply(plat::SettingOr("PRINTER", ""), &error);
  if (!plan) {
    std::fprintf(stderr, "port side: %s\n", error.c_str());
    Log(head + " error=\"" + error + "\"");
    return TRUE;
  }
  const std::string text = portside::WrittenText(*plan);
  const char* when[] = {"now", "late", "held", "never"};
  Log(head + " when=" + when[static_cast<int>(plan->when)] + " at=" + std::to_string(plan->at) +
      " written=" + std::to_string(text.size()));
  const std::string path = request.replyPath;
  switch (plan->when) {
    case portside::ReplyWhen::kNever: break;
    case portside::ReplyWhen::kNow: WriteWhole(path, text); break;
    case portside::ReplyWhen::kLate:
      if (!plat::testing::AtVirtualTime(plan->at, [path, text] { WriteWhole(path, text); })) WriteWhole(path, text);
      break;
    case portside::ReplyWhen::kHeld: {
      auto reply = std::make_shared<OpenReply>();
      if (!reply->Open(path)) break;
      reply->Write(std::string_view(text).substr(0, text.size() / 2));
      if (!plat::testing::AtVirtualTime(plan->at, [reply, text] { reply->Write(std::string_view(text).substr(text.size() / 2)); }))
        reply->Write(std::string_view(text).substr(text.size() / 2));
      break;
    }
  }
  return TRUE;
}
