// The queries of a Bdc conversation: each asks the device one thing through its guarded entry
// point and stores the answer in the conversation. All return 1 on success and 0 on failure (also
// for a null conversation); on failure the conversation keeps what it held before. The reply word
// passed in starts as the conversation's initial word and is kept after each successful call.
#pragma once

#include "bdc/bdc_session.h"

DWORD Bdc_QueryLibVersion(BdcSession* session);
// Also fails for a null address or community; the raw result goes to `rawResult` when given.
DWORD Bdc_QueryCommInfo(BdcSession* session, const char* address, const char* community, DWORD* rawResult);
DWORD Bdc_QueryName(BdcSession* session);
DWORD Bdc_QueryMediaPathInfo(BdcSession* session);
DWORD Bdc_QueryTesseraConf(BdcSession* session, DWORD argument);
DWORD Bdc_QueryAuthCapability(BdcSession* session);
DWORD Bdc_QueryEncryptionSetting(BdcSession* session);
// Fails for a null request or a negative result; the send's own answer is not kept.
DWORD Bdc_SendWakeOnLan(BdcSession* session, const void* wakeRequest);

// The list queries (two-call size pattern, bdc_list_rule.cpp).
DWORD Bdc_QueryFirmwareVersion(BdcSession* session);
DWORD Bdc_QueryMemoryCapacity(BdcSession* session);
DWORD Bdc_QueryOptionInfo(BdcSession* session);
DWORD Bdc_QueryInputTrayInfo(BdcSession* session);
DWORD Bdc_QueryEntryPaperName(BdcSession* session);
DWORD Bdc_QueryOutputTrayInfo(BdcSession* session);
DWORD Bdc_QueryFinisherInfo(BdcSession* session);
// Also fails when the device reports no records (the empty list is still stored).
DWORD Bdc_QueryRenewalInfo(BdcSession* session);
// The filling call fails only on a negative result.
DWORD Bdc_QueryNetGeneralInfo(BdcSession* session);
