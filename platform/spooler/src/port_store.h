// The ports of the print server as the spooler stand-in keeps them in the machine hive: one key
// per port under the stand-in's Ports key (a '\' of the port name written as ','), with the
// port's monitor, description and type bits, and a "Transceiver" subkey holding, per data name,
// the text that the port's transceiver answers through XcvDataW. The transceiver's answers are
// kept apart from the monitors' own configuration values (Control\Print\Monitors\…\Ports\…),
// which callers read from the registry themselves, so each source can be told apart.
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat::spool {

constexpr char16_t kPortsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\StandIn\\Ports";
// The monitor of ports whose jobs go to the printer's port side (plat/ports.h).
constexpr char16_t kUsbMonitor[] = u"USB Monitor";

struct Port {
  std::u16string name, monitor, description;
  DWORD type = 0;
};

DWORD ReadPort(const std::u16string& name, Port* port);
DWORD ListPorts(std::vector<Port>* ports);
// The transceiver's answer for `dataName`; ERROR_FILE_NOT_FOUND when it has none.
DWORD ReadTransceiverAnswer(const std::u16string& port, const std::u16string& dataName, std::u16string* text);

}  // namespace plat::spool
