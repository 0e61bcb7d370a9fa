// Records and entry-point shapes of the SNMP manager API (the system folder's MGMTAPI.DLL and
// SNMPAPI.DLL), shared by every implementation of it: the system's libraries and the driver's
// built-in SNMPv1 client pass exactly these records.
//
//   object identifier   u32 arc count, pointer to the u32 arcs                     8 bytes
//   value               u8 type tag, then (at offset 4) a 32-bit number, a byte string
//                       {pointer, u32 length, u32 owned flag} or an object identifier  16 bytes
//   variable binding    object identifier name, then the value                    24 bytes
//   binding list        pointer to the bindings, u32 count                          8 bytes
#pragma once

#include <win/types.h>

#include <cstddef>

// Value type tags (BER tags of SNMPv1 and its application types).
constexpr BYTE kAsnInteger = 0x02;
constexpr BYTE kAsnBitString = 0x03;
constexpr BYTE kAsnOctetString = 0x04;
constexpr BYTE kAsnNull = 0x05;
constexpr BYTE kAsnObjectIdentifier = 0x06;
constexpr BYTE kAsnSequence = 0x30;
constexpr BYTE kAsnIpAddress = 0x40;
constexpr BYTE kAsnCounter32 = 0x41;
constexpr BYTE kAsnGauge32 = 0x42;
constexpr BYTE kAsnTimeTicks = 0x43;
constexpr BYTE kAsnOpaque = 0x44;
constexpr BYTE kAsnUInteger32 = 0x47;
// PDU types.
constexpr BYTE kSnmpPduGetRequest = 0xA0;
constexpr BYTE kSnmpPduGetNext = 0xA1;
constexpr BYTE kSnmpPduGetResponse = 0xA2;

struct SnmpOid {
  UINT idLength;
  UINT* ids;
};
struct SnmpOctets {
  BYTE* stream;
  UINT length;
  BOOL dynamic;
};
struct SnmpValue {
  BYTE asnType;
  union {
    LONG number;
    UINT unsignedNumber;
    SnmpOctets string;
    SnmpOid object;
  } asnValue;
};
struct SnmpVarBind {
  SnmpOid name;
  SnmpValue value;
};
struct SnmpVarBindList {
  SnmpVarBind* list;
  UINT len;
};
static_assert(sizeof(SnmpOid) == 8 && sizeof(SnmpOctets) == 12 && sizeof(SnmpValue) == 16);
static_assert(offsetof(SnmpValue, asnValue) == 4);
static_assert(sizeof(SnmpVarBind) == 24 && offsetof(SnmpVarBind, value) == 8);
static_assert(sizeof(SnmpVarBindList) == 8);

// True for the types whose value is a 32-bit number, and for those whose value is a byte string.
constexpr bool SnmpIsNumberType(BYTE t) {
  return t == kAsnInteger || t == kAsnCounter32 || t == kAsnGauge32 || t == kAsnTimeTicks || t == kAsnUInteger32;
}
constexpr bool SnmpIsStringType(BYTE t) {
  return t == kAsnOctetString || t == kAsnBitString || t == kAsnSequence || t == kAsnIpAddress || t == kAsnOpaque;
}

// The entry points, by the names the system's libraries export them under.
using SnmpMgrOpenFn = void*(WINAPI*)(LPSTR agent, LPSTR community, INT timeoutMs, INT retries);
using SnmpMgrCloseFn = BOOL(WINAPI*)(void* session);
using SnmpMgrRequestFn = BOOL(WINAPI*)(void* session, BYTE pduType, SnmpVarBindList* bindings,
                                       LONG* errorStatus, LONG* errorIndex);
using SnmpMgrStrToOidFn = BOOL(WINAPI*)(LPSTR text, SnmpOid* oid);
using SnmpUtilMemAllocFn = void*(WINAPI*)(UINT bytes);
using SnmpUtilMemFreeFn = void(WINAPI*)(void* block);
using SnmpUtilOidFreeFn = void(WINAPI*)(SnmpOid* oid);
using SnmpUtilVarBindFreeFn = void(WINAPI*)(SnmpVarBind* binding);
using SnmpUtilVarBindListFreeFn = void(WINAPI*)(SnmpVarBindList* list);

// Last-error codes of a request: no reply after every transmission, and the SNMP error
// statuses of a reply (noSuchName and the like) stay in the error-status out-parameter.
constexpr DWORD kSnmpErrorNoReply = 0x1006;
