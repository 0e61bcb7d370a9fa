// Queue, print job and printer data commands, through the spooler's own calls.
#include "commands.h"
#include "messages.h"
#include "typed_value.h"
#include "value_source.h"

#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

#include <iostream>
#include <vector>

namespace vldrprn {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Utf8(LPCWSTR s) { return s ? win::Utf16ToUtf8(s) : std::string(); }

// An open queue handle for a command's scope.
class Printer {
 public:
  Printer() = default;
  ~Printer() {
    if (h_) ClosePrinter(h_);
  }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  // Opens the queue; on failure prints the message and returns false.
  bool Open(const std::string& name, DWORD access, int* exitCode) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    if (OpenPrinterW(win::Utf8ToUtf16(name).c_str(), &h_, &defaults)) return true;
    *exitCode = Fail("cannot open queue " + Quoted(name), GetLastError());
    return false;
  }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_ = nullptr;
};

// The level-2 record of a queue, read with the size query first.
bool ReadInfo2(HANDLE h, std::vector<BYTE>* buf, DWORD* code) {
  DWORD needed = 0;
  if (GetPrinterW(h, 2, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    *code = GetLastError();
    return false;
  }
  buf->resize(needed);
  if (!GetPrinterW(h, 2, buf->data(), needed, &needed)) {
    *code = GetLastError();
    return false;
  }
  return true;
}

void PrintValue(const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  std::cout << "    " << (name.empty() ? "(default)" : name) << "    " << TypeName(type) << "    "
            << FormatData(type, data.data(), data.size()) << "\n";
}

}  // namespace

int QueueAdd(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("queue add takes one queue name");
  auto driver = line.Option("driver");
  auto port = line.Option("port");
  if (!driver || !port) return Usage("queue add needs --driver NAME and --port NAME");
  std::u16string name = win::Utf8ToUtf16(line.words[0]), drv = win::Utf8ToUtf16(*driver),
                 prt = win::Utf8ToUtf16(*port), comment = win::Utf8ToUtf16(line.Option("comment").value_or("")),
                 location = win::Utf8ToUtf16(line.Option("location").value_or(""));
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = drv.data();
  info.pPortName = prt.data();
  info.pComment = comment.data();
  info.pLocation = location.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!h) return Fail("cannot add queue " + Quoted(line.words[0]), GetLastError());
  ClosePrinter(h);
  std::cout << "added queue " << Quoted(line.words[0]) << " (driver " << Quoted(*driver) << ", port "
            << Quoted(*port) << ")\n";
  return 0;
}

int QueueList(const CommandLine& line) {
  if (!line.words.empty()) return Usage("queue list takes no arguments");
  DWORD needed = 0, returned = 0;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  std::vector<BYTE> buf;
  while (!EnumPrintersW(flags, nullptr, 2, buf.empty() ? nullptr : buf.data(), static_cast<DWORD>(buf.size()),
                        &needed, &returned)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buf.size())
      return Fail("cannot list the queues", GetLastError());
    buf.resize(needed);
  }
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  for (DWORD i = 0; i < returned; ++i)
    std::cout << Utf8(info[i].pPrinterName) << "\t" << Utf8(info[i].pDriverName) << "\t"
              << Utf8(info[i].pPortName) << "\n";
  return 0;
}

int QueueShow(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("queue show takes one queue name");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ACCESS_USE, &exit)) return exit;
  std::vector<BYTE> buf;
  DWORD code = 0;
  if (!ReadInfo2(p.get(), &buf, &code)) return Fail("cannot read queue " + Quoted(line.words[0]), code);
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  char flags[32];
  win::FormatA(flags, sizeof flags, "0x%08x", info->Attributes);
  char status[32];
  win::FormatA(status, sizeof status, "0x%08x", info->Status);
  std::cout << "Queue:       " << Utf8(info->pPrinterName) << "\n"
            << "Driver:      " << Utf8(info->pDriverName) << "\n"
            << "Port:        " << Utf8(info->pPortName) << "\n"
            << "Comment:     " << Utf8(info->pComment) << "\n"
            << "Location:    " << Utf8(info->pLocation) << "\n"
            << "Attributes:  " << flags << "\n"
            << "Status:      " << status << "\n"
            << "Printer data:\n";
  for (DWORD i = 0;; ++i) {
    DWORD nameNeeded = 0, dataNeeded = 0, type = 0;
    DWORD rc = EnumPrinterDataW(p.get(), i, nullptr, 0, &nameNeeded, &type, nullptr, 0, &dataNeeded);
    if (rc == ERROR_NO_MORE_ITEMS) return 0;
    if (rc != ERROR_MORE_DATA && rc != ERROR_SUCCESS) return Fail("cannot read the printer data", rc);
    std::vector<char16_t> name(nameNeeded / 2 + 1);
    std::vector<BYTE> data(dataNeeded);
    rc = EnumPrinterDataW(p.get(), i, name.data(), static_cast<DWORD>(name.size() * 2), &nameNeeded, &type,
                          data.data(), dataNeeded, &dataNeeded);
    if (rc != ERROR_SUCCESS) return Fail("cannot read the printer data", rc);
    data.resize(dataNeeded);
    PrintValue(win::Utf16ToUtf8(name.data()), type, data);
  }
}

int QueueRemove(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("queue remove takes one queue name");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ALL_ACCESS, &exit)) return exit;
  if (!DeletePrinter(p.get())) return Fail("cannot remove queue " + Quoted(line.words[0]), GetLastError());
  std::cout << "removed queue " << Quoted(line.words[0]) << "\n";
  return 0;
}

int QueueJobs(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("queue jobs takes one queue name");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ACCESS_USE, &exit)) return exit;
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buf;
  while (!EnumJobsW(p.get(), 0, 0xFFFFFFFFu, 1, buf.empty() ? nullptr : buf.data(), static_cast<DWORD>(buf.size()),
                    &needed, &returned)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buf.size())
      return Fail("cannot list the jobs of " + Quoted(line.words[0]), GetLastError());
    buf.resize(needed);
  }
  auto* info = reinterpret_cast<JOB_INFO_1W*>(buf.data());
  for (DWORD i = 0; i < returned; ++i) {
    const SYSTEMTIME& t = info[i].Submitted;
    char when[32];
    win::FormatA(when, sizeof when, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                 t.wSecond);
    std::cout << info[i].JobId << "\t" << Utf8(info[i].pUserName) << "\t" << Utf8(info[i].pDocument) << "\t"
              << ((info[i].Status & JOB_STATUS_SPOOLING) ? "spooling" : "spooled") << "\t" << info[i].TotalPages
              << " pages\t" << when << " UTC\n";
  }
  return 0;
}

int JobDelete(const CommandLine& line) {
  if (line.words.size() != 2) return Usage("queue job-delete takes QUEUE ID");
  const std::string& digits = line.words[1];
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos ||
      std::stoull(digits) > 0xFFFFFFFFull)
    return Usage(Quoted(digits) + " is not a job id");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ACCESS_USE, &exit)) return exit;
  if (!SetJobW(p.get(), static_cast<DWORD>(std::stoull(digits)), 0, nullptr, JOB_CONTROL_DELETE))
    return Fail("cannot delete job " + digits + " of " + Quoted(line.words[0]), GetLastError());
  std::cout << "deleted job " << digits << " of " << Quoted(line.words[0]) << "\n";
  return 0;
}

int DataSet(const CommandLine& line) {
  if (line.words.size() < 3) return Usage("data set takes QUEUE VALUE TYPE DATA (or --file PATH)");
  auto type = ParseType(line.words[2]);
  if (!type) return Usage(Quoted(line.words[2]) + " is not a value type (REG_SZ, REG_DWORD, ...)");
  int exit = 0;
  auto data = ValueData(line, *type, 3, &exit);
  if (!data) return exit;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ALL_ACCESS, &exit)) return exit;
  DWORD rc = SetPrinterDataW(p.get(), win::Utf8ToUtf16(line.words[1]).c_str(), *type, data->data(),
                             static_cast<DWORD>(data->size()));
  if (rc != ERROR_SUCCESS) return Fail("cannot set " + Quoted(line.words[1]), rc);
  return 0;
}

int DataGet(const CommandLine& line) {
  if (line.words.size() != 2) return Usage("data get takes QUEUE VALUE");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ACCESS_USE, &exit)) return exit;
  const std::u16string name = win::Utf8ToUtf16(line.words[1]);
  DWORD needed = 0, type = 0;
  std::vector<BYTE> data;
  DWORD rc;
  while ((rc = GetPrinterDataW(p.get(), name.c_str(), &type, data.data(), static_cast<DWORD>(data.size()),
                               &needed)) == ERROR_MORE_DATA && needed > data.size())
    data.resize(needed);
  if (rc != ERROR_SUCCESS) return Fail("cannot read " + Quoted(line.words[1]) + " of " + Quoted(line.words[0]), rc);
  data.resize(needed);
  PrintValue(line.words[1], type, data);
  return 0;
}

int DataDelete(const CommandLine& line) {
  if (line.words.size() != 2) return Usage("data delete takes QUEUE VALUE");
  int exit = 0;
  Printer p;
  if (!p.Open(line.words[0], PRINTER_ALL_ACCESS, &exit)) return exit;
  DWORD rc = DeletePrinterDataW(p.get(), win::Utf8ToUtf16(line.words[1]).c_str());
  if (rc != ERROR_SUCCESS) return Fail("cannot delete " + Quoted(line.words[1]), rc);
  return 0;
}

}  // namespace vldrprn
