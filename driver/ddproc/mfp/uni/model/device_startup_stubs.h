// Start-up and shut-down steps of the device services that VLDRPROC's attach and detach call and
// that this build does not hold yet: binding the SNMP manager.
#pragma once

void Snmp_BindApi();
void Snmp_UnbindApi();
