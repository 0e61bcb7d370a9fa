// The MIB exports of VLDRPROC (agent: the printer's address text; community: its SNMP read
// community). Results of the two list requests are freed with MIB_FreeOverlayInfo and
// MIB_FreeProfileInfo.
#pragma once

#include "mib_tables.h"

#include <win/types.h>

extern "C" {
VLDR_EXPORT const ModelCheckTable* WINAPI MIB_ModelCheckInfo();
VLDR_EXPORT const OptionRequestTable* WINAPI MIB_OptionReqInfo();
VLDR_EXPORT const MarkerSupplyTable* WINAPI MIB_MrkSupReqInfo();
VLDR_EXPORT const OverlayRequestTable* WINAPI MIB_OvlReqInfo();
VLDR_EXPORT const ProfileRequestTable* WINAPI MIB_CMProfReqInfo();
VLDR_EXPORT const SupplyItem* WINAPI GET_MrkSupItemList();
VLDR_EXPORT LONG WINAPI MIB_IsModelOK(char* agent, char* community);
VLDR_EXPORT LONG WINAPI MIB_OptionRequest(char* agent, DWORD count, OptionRequestItem* items, char* community);
VLDR_EXPORT LONG WINAPI MIB_MrkSupRequest(char* agent, DWORD count, MarkerSupplyResult* items, char* community);
VLDR_EXPORT OverlayList* WINAPI MIB_OverlayRequest(char* agent, DWORD selector, char* community);
VLDR_EXPORT ProfileList* WINAPI MIB_ProfileRequest(char* agent, char* community);
VLDR_EXPORT void WINAPI MIB_FreeOverlayInfo(void* block);
VLDR_EXPORT void WINAPI MIB_FreeProfileInfo(void* block);
}
