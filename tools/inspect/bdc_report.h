// The Bdc report of vldrinspect (--bdc ADDRESS): what VLDRPROC's single-query exports learn from
// the device at ADDRESS through the Bdc library beside it.
#pragma once

#include <win/types.h>

#include <string>

struct BdcRequest {
  std::string address;
  std::string community = "public";
  std::string wakeRequest = "0080A1B2C3D4";  // the MAC address the wake-up packet is sent to
};

// Prints the probe, the Tessera configuration, the authentication capability and the encryption
// setting decoded by their fields, the wake-up request, and the sibling call-log lines these
// calls wrote (setting SIBLING_LOG). 0 when every query answered.
int PrintBdcReport(HMODULE vldrproc, const BdcRequest& request);
