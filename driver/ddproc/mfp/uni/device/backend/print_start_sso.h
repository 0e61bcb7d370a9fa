// Print start with single sign-on: when the device takes Kerberos tickets, the logged-on user is
// proven to it with a ticket for the device's service and host instead of a typed password. The
// token goes to the device through the Tessera library's single sign-on call, the device's answer
// completes the exchange, and the device's security-context id and the signature over its message
// are stored per user, after which the job-control record is refreshed. One body for the Bdc road
// and one for the Tessera road, chosen by IsTsraSupported.
#pragma once

#include <win/types.h>

struct TsraComContext;

// The status word's values.
constexpr DWORD kSsoStatusNoStart = 1;     // no host, no single sign-on information, or the start failed
constexpr DWORD kSsoStatusExchange = 2;    // the device refused or the exchange could not be completed
constexpr DWORD kSsoStatusStartOnly = 3;   // on entry: stop after the start

extern "C" {
// 1 when single sign-on completed (or, with status 3 on entry, when the Kerberos start
// succeeded), else 0 with *status set as above. `address` is the device's address (ANSI);
// `placeCode` receives the authentication place code when not null.
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_SSO(HANDLE printer, BYTE* settings, TsraComContext* context,
                                            const char* address, DWORD* placeCode, DWORD* status);
}
