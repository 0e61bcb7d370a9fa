// Test controls of the security package: what is still open, scripted answers, and the last
// message of the Kerberos library.
#pragma once

#include <win/sspi.h>

#include <string>

namespace plat::testing {

struct SspiLive {
  unsigned credentials = 0;
  unsigned contexts = 0;
  unsigned buffers = 0;  // allocated by the package, not yet given to FreeContextBuffer
};
// Handles and package buffers open in the process now.
PLATAPI SspiLive SspiLiveHandles();

// The n-th call (1 = the next) of the named function from now on answers `status` instead of
// its own result; the call itself still runs, so a context it continues stays as the real call
// left it (a new context it would have made is not kept when `status` is a failure). Names:
// "AcquireCredentialsHandleW", "InitializeSecurityContextW", "DecryptMessage", "MakeSignature",
// "VerifySignature", and "GetUserNameExW", for which `status` is the Win32 error it fails with.
PLATAPI void ScriptSspiResult(const std::string& function, unsigned nth, SECURITY_STATUS status);
// The n-th InitializeSecurityContextW from now on reports its context attributes without the
// `removed` ISC_RET_* bits (as a context whose peer did not provide them), here and in
// QueryContextAttributesW(SECPKG_ATTR_FLAGS).
PLATAPI void ScriptSspiWithoutFlags(unsigned nth, ULONG removed);
// Forgets every scripted answer.
PLATAPI void ClearSspiScript();

// The text of the last failure the Kerberos library reported to this thread ("" when none).
PLATAPI std::string SspiLastFailure();

}  // namespace plat::testing
