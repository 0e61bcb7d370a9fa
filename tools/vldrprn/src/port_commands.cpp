// Port, queue state and USB printer device commands: the ports of the print server with their
// monitors, type bits and transceiver answers, a queue's port, bidirectional and offline
// switches and status, and the USB printer devices that name their ports.
#include "commands.h"
#include "messages.h"

#include <plat/ports.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdlib>
#include <iostream>
#include <vector>

namespace vldrprn {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Utf8(LPCWSTR s) { return s ? win::Utf16ToUtf8(s) : std::string(); }

struct TypeWord {
  const char* word;
  DWORD type;
};
constexpr TypeWord kPortTypes[] = {
    {"net", PORT_TYPE_WRITE | PORT_TYPE_READ | PORT_TYPE_NET_ATTACHED},
    {"usb", PORT_TYPE_WRITE | PORT_TYPE_READ},
    {"local", PORT_TYPE_WRITE},
};

struct SwitchWord {
  const char* option;
  DWORD attribute;
};
constexpr SwitchWord kSwitches[] = {
    {"bidi", PRINTER_ATTRIBUTE_ENABLE_BIDI},
    {"work-offline", PRINTER_ATTRIBUTE_WORK_OFFLINE},
};

struct StatusWord {
  const char* word;
  DWORD command;
  DWORD status;
};
constexpr StatusWord kStatuses[] = {
    {"ready", PRINTER_CONTROL_SET_STATUS, 0},
    {"paused", PRINTER_CONTROL_PAUSE, 0},
    {"resumed", PRINTER_CONTROL_RESUME, 0},
    {"offline", PRINTER_CONTROL_SET_STATUS, PRINTER_STATUS_OFFLINE},
};

constexpr char16_t kUsbDevices[] = u"SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\";

bool ParseNumber(const std::string& s, DWORD* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, 0);
  if (*end || v > 0xFFFFFFFFul) return false;
  *out = static_cast<DWORD>(v);
  return true;
}

class Queue {
 public:
  ~Queue() {
    if (h_) ClosePrinter(h_);
  }
  bool Open(const std::string& name, int* exit) {
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(win::Utf8ToUtf16(name).c_str(), &h_, &all)) return true;
    h_ = nullptr;
    *exit = Fail("cannot open queue " + Quoted(name), GetLastError());
    return false;
  }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace

int PortAdd(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("port add takes one port name");
  auto monitor = line.Option("monitor");
  if (!monitor) return Usage("port add needs --monitor NAME");
  DWORD type = kPortTypes[0].type;
  if (auto word = line.Option("type")) {
    bool known = false;
    for (const TypeWord& t : kPortTypes)
      if (*word == t.word) type = t.type, known = true;
    if (!known && !ParseNumber(*word, &type)) return Usage("--type is net, usb, local or a number of PORT_TYPE_* bits");
  }
  const DWORD rc = plat::AddPort(win::Utf8ToUtf16(line.words[0]), win::Utf8ToUtf16(*monitor), type,
                                 win::Utf8ToUtf16(line.Option("description").value_or("")));
  if (rc != ERROR_SUCCESS) return Fail("cannot add port " + Quoted(line.words[0]), rc);
  std::cout << "added port " << Quoted(line.words[0]) << " (monitor " << Quoted(*monitor) << ", type " << type << ")\n";
  return 0;
}

int PortAnswer(const CommandLine& line) {
  if (line.words.size() != 3) return Usage("port answer takes PORT DATANAME TEXT (an empty TEXT removes it)");
  const DWORD rc = plat::SetTransceiverAnswer(win::Utf8ToUtf16(line.words[0]), win::Utf8ToUtf16(line.words[1]),
                                              win::Utf8ToUtf16(line.words[2]));
  if (rc != ERROR_SUCCESS) return Fail("cannot set the transceiver answer of " + Quoted(line.words[0]), rc);
  std::cout << "port " << Quoted(line.words[0]) << " answers " << Quoted(line.words[1]) << " with "
            << Quoted(line.words[2]) << "\n";
  return 0;
}

int PortList(const CommandLine& line) {
  if (!line.words.empty()) return Usage("port list takes no arguments");
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buf;
  while (!EnumPortsW(nullptr, 2, buf.empty() ? nullptr : buf.data(), static_cast<DWORD>(buf.size()), &needed, &returned)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buf.size())
      return Fail("cannot list the ports", GetLastError());
    buf.resize(needed);
  }
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buf.data());
  for (DWORD i = 0; i < returned; ++i) {
    char type[16];
    win::FormatA(type, sizeof type, "0x%x", ports[i].fPortType);
    std::cout << Utf8(ports[i].pPortName) << "\t" << Utf8(ports[i].pMonitorName) << "\t" << type << "\n";
  }
  return 0;
}

int PortRemove(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("port remove takes one port name");
  if (DWORD rc = plat::DeletePort(win::Utf8ToUtf16(line.words[0])); rc != ERROR_SUCCESS)
    return Fail("cannot remove port " + Quoted(line.words[0]), rc);
  std::cout << "removed port " << Quoted(line.words[0]) << "\n";
  return 0;
}

int QueueSet(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("queue set takes one queue name");
  int exit = 0;
  Queue q;
  if (!q.Open(line.words[0], &exit)) return exit;
  DWORD needed = 0;
  GetPrinterW(q.get(), 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed == 0 || !GetPrinterW(q.get(), 2, info.data(), needed, &needed))
    return Fail("cannot read queue " + Quoted(line.words[0]), GetLastError());
  auto* r = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
  std::u16string port;
  if (auto p = line.Option("port")) port = win::Utf8ToUtf16(*p), r->pPortName = port.data();
  for (const SwitchWord& s : kSwitches) {
    auto v = line.Option(s.option);
    if (!v) continue;
    if (*v != "on" && *v != "off") return Usage(std::string("--") + s.option + " is on or off");
    r->Attributes = *v == "on" ? (r->Attributes | s.attribute) : (r->Attributes & ~s.attribute);
  }
  if (!SetPrinterW(q.get(), 2, info.data(), 0)) return Fail("cannot change queue " + Quoted(line.words[0]), GetLastError());
  std::cout << "changed queue " << Quoted(line.words[0]) << "\n";
  return 0;
}

int QueueStatus(const CommandLine& line) {
  if (line.words.size() != 2) return Usage("queue status takes QUEUE and ready, paused, resumed or offline");
  const StatusWord* chosen = nullptr;
  for (const StatusWord& s : kStatuses)
    if (line.words[1] == s.word) chosen = &s;
  if (!chosen) return Usage("the status is ready, paused, resumed or offline");
  int exit = 0;
  Queue q;
  if (!q.Open(line.words[0], &exit)) return exit;
  DWORD status = chosen->status;
  if (!SetPrinterW(q.get(), 0, reinterpret_cast<LPBYTE>(&status), chosen->command))
    return Fail("cannot set the status of " + Quoted(line.words[0]), GetLastError());
  std::cout << "queue " << Quoted(line.words[0]) << " " << chosen->word << "\n";
  return 0;
}

int UsbAdd(const CommandLine& line) {
  if (line.words.size() != 1) return Usage("usb add takes the port name of the USB printer");
  const std::string model = line.Option("model").value_or("Printer");
  if (model.empty() || model.find_first_of("\\/") != std::string::npos || line.words[0].find('\\') != std::string::npos)
    return Usage("the model and the port name take no backslash");
  const std::u16string key = kUsbDevices + win::Utf8ToUtf16(model) + u"\\1&vldr&0&" + win::Utf8ToUtf16(line.words[0]) +
                             u"\\Device Parameters";
  HKEY k = nullptr;
  LSTATUS rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  if (rc == ERROR_SUCCESS) {
    const std::u16string port = win::Utf8ToUtf16(line.words[0]);
    rc = RegSetValueExW(k, u"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                        static_cast<DWORD>((port.size() + 1) * 2));
    RegCloseKey(k);
  }
  if (rc != ERROR_SUCCESS) return Fail("cannot add the USB printer device", static_cast<DWORD>(rc));
  std::cout << "added USB printer device " << Quoted(model) << " on port " << Quoted(line.words[0]) << "\n";
  return 0;
}

}  // namespace vldrprn
