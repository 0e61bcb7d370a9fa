// The layer behind Secur32.dll: the Kerberos security package on MIT krb5's GSSAPI. The
// credential is the calling user's ticket-granting ticket of the default credential cache
// (KRB5CCNAME); the realm's configuration is krb5's own (KRB5_CONFIG). Handles live in one table
// of the process, as the provider's do, whichever module handed them out.
#pragma once

#include <win/sspi.h>

namespace plat::sspi {
// The dispatch table InitSecurityInterfaceW returns (one for the process, never freed).
PLATAPI PSecurityFunctionTableW FunctionTable();
// GetUserNameExW: NameDnsDomain gives "REALM\user" of the default credential cache's principal,
// with the two-call pattern (*size in characters: room on entry; on success the characters
// written without the terminator, on ERROR_MORE_DATA the room needed with it). No cache, no
// principal or another format fails with ERROR_NONE_MAPPED.
PLATAPI BOOLEAN GetUserNameEx(EXTENDED_NAME_FORMAT format, LPWSTR name, ULONG* size);
}  // namespace plat::sspi
