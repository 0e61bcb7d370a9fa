// Printer-data values of the device services (printer_data_values.h).
#include "printer_data_values.h"

#include "../opened_printer.h"

#include <environment_queries.h>
#include <model_info.h>

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

namespace {

constexpr char16_t kCommunity[] = u"SNMPReadCommunityName";
constexpr char16_t kMacAddress[] = u"MacAddress";
constexpr char16_t kWakeOnCall[] = u"WakeOnCall";
constexpr char16_t kTesseraUserPass[] = u"TesseraDrvUserPass";

DWORD ReadData(HANDLE printer, const char16_t* name, BYTE* buffer, DWORD size, DWORD* written) {
  if (!written) return 0;
  *written = 0;
  DWORD type = 0, got = 0;
  if (!printer || GetPrinterDataW(printer, name, &type, buffer, size, &got) != ERROR_SUCCESS) return 0;
  *written = got;
  return 1;
}

PRINTER_DEFAULTSW AllAccess() { return PRINTER_DEFAULTSW{nullptr, nullptr, PRINTER_ALL_ACCESS}; }

}  // namespace

DWORD Prn_ReadCommunityData(HANDLE printer, BYTE* buffer, DWORD size, DWORD* written) {
  return ReadData(printer, kCommunity, buffer, size, written);
}

DWORD Prn_WriteMacAddress(HANDLE printer, const BYTE* data, DWORD size) {
  return printer && SetPrinterDataW(printer, kMacAddress, REG_BINARY, data, size) == ERROR_SUCCESS ? 1 : 0;
}

DWORD Prn_ReadMacAddress(HANDLE printer, BYTE* buffer, DWORD size, DWORD* written) {
  return ReadData(printer, kMacAddress, buffer, size, written);
}

DWORD Prn_WriteDword(const char16_t* printerName, const char16_t* valueName, DWORD value) {
  PRINTER_DEFAULTSW all = AllAccess();
  OpenedPrinter queue(printerName, &all);
  return queue && SetPrinterDataW(queue.get(), valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  sizeof value) == ERROR_SUCCESS
             ? 1
             : 0;
}

DWORD Prn_ReadDword(const char16_t* printerName, const char16_t* valueName) {
  PRINTER_DEFAULTSW all = AllAccess();
  OpenedPrinter queue(printerName, &all);
  if (!queue) return 0;
  DWORD type = 0, value = 0, got = 0;
  DWORD rc = GetPrinterDataW(queue.get(), valueName, &type, reinterpret_cast<BYTE*>(&value), sizeof value, &got);
  if (rc == ERROR_FILE_NOT_FOUND) {
    if (!Prn_WriteDword(printerName, valueName, 0)) return 0;
    rc = GetPrinterDataW(queue.get(), valueName, &type, reinterpret_cast<BYTE*>(&value), sizeof value, &got);
  }
  return rc == ERROR_SUCCESS && got == sizeof value ? value : 0;
}

DWORD Prn_WriteWakeOnCall(const char16_t* printerName, DWORD value) {
  return Prn_WriteDword(printerName, kWakeOnCall, value);
}

DWORD Prn_ReadWakeOnCall(const char16_t* printerName) { return Prn_ReadDword(printerName, kWakeOnCall); }

DWORD Prn_ReadTesseraUserPass(HANDLE printer, BYTE* buffer) {
  if (!printer || !buffer) return 0;
  DWORD written = 0;
  return ReadData(printer, kTesseraUserPass, buffer, kTesseraUserPassBytes, &written);
}

DWORD Usr_ReadAuthUseEngine(HANDLE printer, DWORD* value, const char16_t* vendorName) {
  if (!value) return 0;
  *value = g_ModelInfo ? g_ModelInfo->AuthUseEngine : 1;
  return Env_ReadUserPrinterDword(printer, vendorName, u"AuthUseEngine", value);
}
