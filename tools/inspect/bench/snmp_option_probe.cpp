// snmp_option_probe: the whole-process unit of the SNMP benchmark. Loads VLDRPROC.DLL from a
// folder as the driver's modules do, asks the printer at an address for its 13 option features
// through MIB_OptionRequest, and exits; 0 when the request was answered.
//
//   snmp_option_probe FOLDER [ADDRESS [COMMUNITY]]
#include "snmp/mib_tables.h"

#include <win/module.h>
#include <win/text.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: snmp_option_probe FOLDER [ADDRESS [COMMUNITY]]\n");
    return 2;
  }
  std::string agent = argc > 2 ? argv[2] : "127.0.0.1", community = argc > 3 ? argv[3] : "public";
  const std::u16string path = win::Utf8ToUtf16(std::string(argv[1]) + "/VLDRPROC.DLL");
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return 1;
  auto info = win::GetProc<const OptionRequestTable*(WINAPI*)()>(module, "MIB_OptionReqInfo");
  auto request = win::GetProc<LONG(WINAPI*)(char*, DWORD, OptionRequestItem*, char*)>(module, "MIB_OptionRequest");
  int status = 1;
  if (info && request) {
    const OptionRequestTable* table = info();
    std::vector<OptionRequestItem> items(table->count);
    for (DWORD i = 0; i < table->count; ++i) std::snprintf(items[i].feature, 32, "%s", table->features[i].name);
    status = request(agent.data(), table->count, items.data(), community.data()) ? 0 : 1;
  }
  FreeLibrary(module);
  return status;
}
