// The maker's private enterprise number under .1.3.6.1.4.1 (the build setting
// VLDR_SNMP_ENTERPRISE), as a number and as the text that starts every private identifier.
#pragma once

#ifndef VLDR_SNMP_ENTERPRISE
#error "VLDR_SNMP_ENTERPRISE (the build's private enterprise number) is not defined"
#endif

// Device name records carry the enterprise as a 16-bit arc.
static_assert(VLDR_SNMP_ENTERPRISE > 0 && VLDR_SNMP_ENTERPRISE < 65536, "the enterprise number must fit 16 bits");

#define VLDR_SNMP_TEXT2(x) #x
#define VLDR_SNMP_TEXT(x) VLDR_SNMP_TEXT2(x)
// ".1.3.6.1.4.1.<enterprise>"
#define VLDR_SNMP_ENTERPRISE_OID ".1.3.6.1.4.1." VLDR_SNMP_TEXT(VLDR_SNMP_ENTERPRISE)

constexpr unsigned kSnmpEnterprise = VLDR_SNMP_ENTERPRISE;
