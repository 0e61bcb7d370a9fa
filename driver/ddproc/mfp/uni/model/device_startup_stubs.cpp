// The least form of the SNMP manager's binding: none is bound, and nothing fails. The device
// services replace this file with their real binding.
#include "device_startup_stubs.h"

void Snmp_BindApi() {}
void Snmp_UnbindApi() {}
