// Port transceivers: OpenPrinterW of "[\\server\],XcvPort <port>" and XcvData over the answers
// the port store keeps for the port.
#include "caller_text.h"
#include "port_store.h"
#include "printer_handle.h"

#include <plat/ports.h>
#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstring>

namespace plat::spool {
namespace {

constexpr char16_t kXcvPort[] = u",XcvPort ";
constexpr size_t kMaxTransceiverName = 1300;

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

bool IsTransceiverName(const char16_t* name) {
  if (!name) return false;
  const std::u16string_view text(name, win::StrLenBounded(name, kMaxTransceiverName + 1));
  return text.find(kXcvPort) != std::u16string_view::npos;
}

BOOL OpenTransceiver(const char16_t* name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  std::u16string text;
  if (!TakeText(name, kMaxTransceiverName, &text)) return Fail(ERROR_INVALID_PRINTER_NAME);
  const size_t at = text.find(kXcvPort);
  // Only the local server is known: a server part names another machine.
  if (at != 0) return Fail(ERROR_INVALID_PRINTER_NAME);
  Port port;
  if (DWORD rc = ReadPort(text.substr(std::char_traits<char16_t>::length(kXcvPort)), &port); rc != ERROR_SUCCESS)
    return Fail(ERROR_INVALID_PRINTER_NAME);
  auto h = std::make_shared<PrinterHandle>();
  h->server = false;
  h->xcvPort = port.name;
  h->access = defaults && defaults->DesiredAccess ? defaults->DesiredAccess : SERVER_ACCESS_ADMINISTER;
  *printer = plat::RegisterHandle(h);
  if (!*printer) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  return TRUE;
}

}  // namespace plat::spool

namespace plat {

BOOL WINAPI XcvData(HANDLE transceiver, LPCWSTR dataName, const BYTE*, DWORD, BYTE* output, DWORD outputSize,
                    DWORD* needed, DWORD* status) {
  using namespace plat::spool;
  auto h = FindHandle(transceiver);
  if (!h) return FALSE;
  if (h->xcvPort.empty()) return Fail(ERROR_INVALID_HANDLE);
  if (!needed || !status) return Fail(ERROR_INVALID_PARAMETER);
  std::u16string name, answer;
  *needed = 0;
  if (!TakeText(dataName, 259, &name) || name.empty() ||
      ReadTransceiverAnswer(h->xcvPort, name, &answer) != ERROR_SUCCESS) {
    *status = ERROR_INVALID_PARAMETER;
    return TRUE;
  }
  const DWORD bytes = static_cast<DWORD>((answer.size() + 1) * sizeof(char16_t));
  *needed = bytes;
  if (!output || outputSize < bytes) {
    *status = ERROR_INSUFFICIENT_BUFFER;
    return TRUE;
  }
  std::memcpy(output, answer.c_str(), bytes);
  *status = ERROR_SUCCESS;
  return TRUE;
}

}  // namespace plat
