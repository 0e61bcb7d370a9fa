// The device report of vldrinspect (--device QUEUE): the device inquiry run as the back ends run
// it, the inspector's own Dev_InquireDevice with the loaded library as its module, so every
// device step goes through the library's exports by name.
#pragma once

#include <win/types.h>

#include <string>

// Prints the device options' selections before and after, each run's result and the device calls
// it made (setting SIBLING_LOG), the tray records and the custom media names; the model data is
// read from `modelPath` into the inspector's own tables. 0 when both runs were done.
int PrintDeviceReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue,
                      const std::string& community);
