// QueryXcvIpAddress (xcv_address.h). The transceiver, the library and the buffers are released
// on every path by their holders.
#include "xcv_address.h"

#include "address_text.h"
#include "wsd_host.h"
#include "../opened_printer.h"
#include "../system_module.h"

#include <win/error.h>
#include <win/spooler.h>

#include <vector>

namespace {

constexpr DWORD kMaxAnswerBytes = 4096;  // what a transceiver hands back is outside input
constexpr DWORD kWsdHostChars = 260;     // the 520-byte buffer of the WSD look-up

}  // namespace

std::u16string Addr_TransceiverName(const char16_t* server, const char16_t* port) {
  std::u16string name;
  if (server && *server) name = std::u16string(server) + u"\\";
  return name + u",XcvPort " + port;
}

bool QueryXcvIpAddress(const char16_t* transceiverName, char* buffer, DWORD size, DWORD* needed) {
  PRINTER_DEFAULTSW admin{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  OpenedPrinter first(transceiverName, &admin);
  OpenedPrinter second(first ? nullptr : transceiverName);  // again without defaults
  const OpenedPrinter& xcv = first ? first : second;
  if (!xcv) return false;
  SystemModule winspool(u"WINSPOOL.DRV");
  auto xcvData = winspool.Get<XcvDataWFn>("XcvDataW");
  if (!xcvData) return false;
  DWORD answerSize = 0, status = 0;
  xcvData(xcv.get(), u"IPAddress", nullptr, 0, nullptr, 0, &answerSize, &status);
  if (answerSize > 0) {
    if (answerSize > kMaxAnswerBytes) return false;
    std::vector<char16_t> answer(answerSize / 2 + 1, u'\0');
    if (!xcvData(xcv.get(), u"IPAddress", nullptr, 0, reinterpret_cast<BYTE*>(answer.data()), answerSize, &answerSize,
                 &status) ||
        status != ERROR_SUCCESS)
      return false;  // the port answered and failed: no WSD look-up
    return Addr_StoreAnsi(answer.data(), buffer, size, needed);
  }
  const OsVersion os = Os_GetVersion();
  if (!os.IsNt() || os.major < 6) return false;
  char16_t host[kWsdHostChars] = {};
  const bool found = os.AtLeast(6, 2) ? FindWsdProviderHost(xcv.get(), xcvData, host, kWsdHostChars)
                                      : FindWsdDeviceHost(xcv.get(), xcvData, host, kWsdHostChars);
  return found && Addr_StoreAnsi(host, buffer, size, needed);
}
