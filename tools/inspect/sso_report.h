// The single sign-on report of vldrinspect (--sso QUEUE): the print start's single sign-on through
// the loaded VLDRPROC.DLL for a device with single sign-on on, its result and status word, what
// the user's settings then hold (the security-context id, the signature's size, the host), and the
// simulated printer's verdict on the stored signature, also with one byte of it changed. The
// Kerberos realm is the caller's (tools/krb5-realm.sh and its environment).
#pragma once

#include <win/types.h>

#include <string>

// 0 when the queue could be opened, single sign-on completed and the printer verified the
// stored signature (and refused it changed).
int PrintSsoReport(HMODULE vldrproc, const std::u16string& folder, const std::u16string& queue);
