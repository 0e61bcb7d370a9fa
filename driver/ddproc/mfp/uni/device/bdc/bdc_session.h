// BdcSession: one conversation with a device through the Bdc library. It carries the device
// address and the SNMP read community to every call in its request block, and stores what each
// query answers: fixed records in place, lists as locked, zero-initialised movable global blocks
// that the conversation owns and frees at close. A conversation lives for one request and belongs
// to the thread that opened it.
#pragma once

#include "bdc/bdc_api_table.h"

#include <win/types.h>

#include <cstddef>

constexpr DWORD kBdcAddressBytes = 64;
constexpr DWORD kBdcSecondTextBytes = 64;
constexpr DWORD kBdcCommunityBytes = 32;

// The 2448-byte block handed as first argument to every device call. The library may read it;
// the driver never reads it back.
struct BdcRequestBlock {
  DWORD word0;                            // 1
  DWORD word1;                            // 1
  char address[kBdcAddressBytes];
  DWORD commWord;                         // from the communication-information record
  char text[256];                         // first byte 0
  char secondText[kBdcSecondTextBytes];
  char community[kBdcCommunityBytes];
  BYTE reserved[2020];
};
static_assert(sizeof(BdcRequestBlock) == 2448);
static_assert(offsetof(BdcRequestBlock, address) == 8);
static_assert(offsetof(BdcRequestBlock, commWord) == 72);
static_assert(offsetof(BdcRequestBlock, text) == 76);
static_assert(offsetof(BdcRequestBlock, secondText) == 332);
static_assert(offsetof(BdcRequestBlock, community) == 396);

// A list the conversation holds: its records and their count.
struct BdcList {
  void* records;
  DWORD count;
};
static_assert(sizeof(BdcList) == 8);

// Record sizes of the lists.
constexpr DWORD kBdcFirmwareRecordBytes = 132;
constexpr DWORD kBdcMemoryRecordBytes = 12;
constexpr DWORD kBdcOptionRecordBytes = 72;
constexpr DWORD kBdcInputTrayRecordBytes = 108;
constexpr DWORD kBdcPaperNameRecordBytes = 280;
constexpr DWORD kBdcOutputTrayRecordBytes = 144;
constexpr DWORD kBdcFinisherRecordBytes = 140;
constexpr DWORD kBdcRenewalRecordBytes = 324;
constexpr DWORD kBdcNetworkRecordBytes = 32;

// Renewal record fields that the conversation cleans.
constexpr DWORD kRenewalNameOffset = 4;
constexpr DWORD kRenewalNameBytes = 256;
constexpr DWORD kRenewalStampOffset = 260;
constexpr DWORD kRenewalStampBytes = 64;

// The device name record's OID: u16 arcs from this offset, ended by a 0 arc.
constexpr DWORD kBdcNameOidOffset = 324;

struct BdcSession {
  BdcApiTable* table;
  DWORD replyInitial;  // 1: the reply word every query passes in
  DWORD requestWord0;  // 1, copied into the request block
  DWORD requestWord1;  // 1, copied into the request block
  char address[kBdcAddressBytes];
  char secondText[kBdcSecondTextBytes];
  char community[kBdcCommunityBytes];
  BdcRequestBlock request;
  DWORD libVersion[4];
  BYTE commInfo[kBdcCommInfoBytes];
  BYTE name[kBdcNameRecordBytes];
  BdcList firmware;
  BdcList memory;
  BdcList options;
  BdcList inputTrays;
  BdcList paperNames;
  BdcList outputTrays;
  void* mediaPath;  // 8-byte block of two u32
  BdcList finishers;
  DWORD reply;  // the reply word of the last successful device call
  BdcList renewal;
  DWORD tesseraConf[5];
  BYTE authCapability[kBdcAuthCapabilityBytes];
  DWORD encryption[2];
  BdcList network;
};
static_assert(sizeof(BdcSession) == 6716);
static_assert(offsetof(BdcSession, replyInitial) == 4);
static_assert(offsetof(BdcSession, requestWord0) == 8);
static_assert(offsetof(BdcSession, requestWord1) == 12);
static_assert(offsetof(BdcSession, address) == 16);
static_assert(offsetof(BdcSession, secondText) == 80);
static_assert(offsetof(BdcSession, community) == 144);
static_assert(offsetof(BdcSession, request) == 176);
static_assert(offsetof(BdcSession, libVersion) == 2624);
static_assert(offsetof(BdcSession, commInfo) == 2640);
static_assert(offsetof(BdcSession, name) == 5028);
static_assert(offsetof(BdcSession, firmware) == 5864);
static_assert(offsetof(BdcSession, memory) == 5872);
static_assert(offsetof(BdcSession, options) == 5880);
static_assert(offsetof(BdcSession, inputTrays) == 5888);
static_assert(offsetof(BdcSession, paperNames) == 5896);
static_assert(offsetof(BdcSession, outputTrays) == 5904);
static_assert(offsetof(BdcSession, mediaPath) == 5912);
static_assert(offsetof(BdcSession, finishers) == 5916);
static_assert(offsetof(BdcSession, reply) == 5924);
static_assert(offsetof(BdcSession, renewal) == 5928);
static_assert(offsetof(BdcSession, tesseraConf) == 5936);
static_assert(offsetof(BdcSession, authCapability) == 5956);
static_assert(offsetof(BdcSession, encryption) == 6700);
static_assert(offsetof(BdcSession, network) == 6708);

// The path of the library: `folder`, a "/" unless the folder already ends with either separator,
// then `fileName`. FALSE (and an empty `dest` of MAX_PATH characters) when it does not fit.
BOOL Bdc_BuildLibraryPath(WCHAR* dest, LPCWSTR folder, LPCWSTR fileName);
// 1 when the library in `folder` binds whole and the system libraries it needs load.
DWORD Bdc_ProbeLibrary(LPCWSTR folder, LPCWSTR fileName);
// Opens a conversation with the device at `address`; null second text and community count as
// empty. Null when a required argument is missing, a text does not fit its field, an allocation
// fails or the library in `folder` does not bind; nothing is kept then.
BdcSession* Bdc_OpenSession(const char* address, const char* secondText, const char* community, LPCWSTR folder,
                            LPCWSTR fileName);
// Releases the library and frees the table, every list and the conversation; 0 for null.
DWORD Bdc_CloseSession(BdcSession* session);
