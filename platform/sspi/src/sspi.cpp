// The Kerberos security package (plat/sspi.h) on MIT krb5's GSSAPI: credentials are initiator
// credentials of the krb5 mechanism from the default credential cache, contexts are GSS security
// contexts, DecryptMessage is gss_unwrap, MakeSignature gss_get_mic.
#include <plat/sspi.h>
#include <plat/sspi_testing.h>

#include <win/error.h>
#include <win/text.h>

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>
#include <krb5/krb5.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The second word of a handle tells its kind, so that a context handle passed as a credential
// (or a stale or made-up handle) is refused rather than used.
constexpr ULONG_PTR kCredentialTag = 0x44455243;  // "CRED"
constexpr ULONG_PTR kContextTag = 0x54585443;     // "CTXT"

// The package's record of one security context. InitializeSecurityContextW creates and updates it,
// the message calls read it, and DeleteSecurityContext removes it.
struct Context {
  // Owned by the map entry. DeleteSecurityContext takes it out before erasing the entry and then
  // deletes it.
  gss_ctx_id_t gss = GSS_C_NO_CONTEXT;
  ULONG attributes = 0;  // ISC_RET_* as last reported
  // Set only by a leg that ends in SEC_E_OK. It opens the message calls (see MessageContext) and
  // closes the context to further legs.
  bool established = false;
};

// A forced result for one later call of a named function, queued by ScriptSspiResult and consumed
// by TakeScript.
struct Script {
  // Compared as exact text with the name each function passes to TakeScript, so "GetUserNameExW"
  // is the name for GetUserNameEx.
  std::string function;
  unsigned remaining = 0;  // calls to go before the one it answers
  SECURITY_STATUS status = 0;
};

// Attribute bits to take away from one later InitializeSecurityContextW call, counted down in the
// same way as Script.
struct FlagScript {
  unsigned remaining = 0;
  // ISC_RET_* bits, cleared from what the caller is told and from what the context stores.
  ULONG removed = 0;
};

// Guards the maps, the buffer set, the handle counter and both script lists. It does not guard the
// contents of a Context, which FindContext hands out for use without the lock.
std::mutex g_mutex;
// Keyed by the dwLower of the handle. An entry owns its GSS credential until FreeCredentialsHandle
// erases it.
std::map<ULONG_PTR, gss_cred_id_t> g_credentials;
// It has to be a node-based map: FindContext returns a pointer into it, and inserting or erasing
// other entries leaves that pointer valid.
std::map<ULONG_PTR, Context> g_contexts;
// Memory handed out by the package and not yet freed. FreeContextBuffer releases only pointers
// found here.
std::set<void*> g_buffers;
// One counter serves credentials and contexts and is only ever increased, so a freed handle's
// number does not come back to name a newer object. It starts at 1, so a zeroed handle matches
// nothing.
ULONG_PTR g_nextHandle = 1;
std::vector<Script> g_scripts;
std::vector<FlagScript> g_flagScripts;
thread_local std::string t_lastFailure;

// Takes one scripted answer for a call of `function` now, if one is due.
bool TakeScript(const char* function, SECURITY_STATUS* status) {
  // Every entry for this function is counted down on each call, so scripts queued together count
  // from the same starting point. With entries for calls 1 and 2, the first call takes the one at
  // 0 and lowers the other from 1 to 0, and the second call takes that one.
  std::lock_guard<std::mutex> hold(g_mutex);
  bool due = false;
  for (auto it = g_scripts.begin(); it != g_scripts.end();) {
    if (it->function != function) {
      ++it;
      continue;
    }
    if (it->remaining == 0) {
      // When several entries fall due on the same call, the one queued first gives the status and
      // the rest are dropped with it. Without a due entry *status keeps the real result.
      if (!due) *status = it->status;
      due = true;
      it = g_scripts.erase(it);
    } else {
      --it->remaining;
      ++it;
    }
  }
  return due;
}

// Called once for each InitializeSecurityContextW that gets as far as gss_init_sec_context,
// whether that succeeds or not. Unlike TakeScript, it combines all entries due on the same call.
ULONG TakeFlagScript() {
  std::lock_guard<std::mutex> hold(g_mutex);
  ULONG removed = 0;
  for (auto it = g_flagScripts.begin(); it != g_flagScripts.end();) {
    if (it->remaining == 0) {
      removed |= it->removed;
      it = g_flagScripts.erase(it);
    } else {
      --it->remaining;
      ++it;
    }
  }
  return removed;
}

// The library's own text for a failure, kept for the thread.
void NoteFailure(const char* call, OM_uint32 major, OM_uint32 minor) {
  std::string text = call;
  // One GSS status code can carry several messages. gss_display_status returns one at a time and
  // keeps its position in `more`, which must therefore start at 0 and be passed back unchanged
  // until it is 0 again. Each part is allocated by the library and released after copying.
  auto append = [&](OM_uint32 code, int type, gss_OID mech) {
    OM_uint32 more = 0, ignored;
    do {
      gss_buffer_desc part = GSS_C_EMPTY_BUFFER;
      if (GSS_ERROR(gss_display_status(&ignored, code, type, mech, &more, &part))) break;
      text += ": ";
      text.append(static_cast<const char*>(part.value), part.length);
      gss_release_buffer(&ignored, &part);
    } while (more != 0);
  };
  append(major, GSS_C_GSS_CODE, GSS_C_NO_OID);
  // The major code gives only the general class of failure. The Kerberos reason is in the minor
  // code, which has to be displayed with the mechanism's OID to be understood.
  if (minor != 0) append(minor, GSS_C_MECH_CODE, const_cast<gss_OID>(gss_mech_krb5));
  t_lastFailure = text;
}

// The SSPI status for a GSSAPI result.
SECURITY_STATUS StatusOf(OM_uint32 major, OM_uint32 minor) {
  // Compared as a whole, so a result with supplementary bits, such as a duplicate token, is not
  // taken for plain success and goes on to the checks below.
  if (major == GSS_S_COMPLETE) return SEC_E_OK;
  if (major == GSS_S_CONTINUE_NEEDED) return SEC_I_CONTINUE_NEEDED;
  // The minor code is looked at first because krb5 often reports a plain GSS_S_FAILURE as major
  // and puts the real cause here. The cast matters: krb5 error codes are negative, while OM_uint32
  // is unsigned, so without it the case labels would not be of the value's type.
  switch (static_cast<krb5_error_code>(minor)) {
    case KRB5KDC_ERR_S_PRINCIPAL_UNKNOWN:
    case KRB5_PARSE_MALFORMED:
    case KRB5_REALM_UNKNOWN:
      return SEC_E_TARGET_UNKNOWN;
    case KRB5_KDC_UNREACH:
    case KRB5_REALM_CANT_RESOLVE:
      return SEC_E_NO_AUTHENTICATING_AUTHORITY;
    case KRB5_FCC_NOFILE:
    case KRB5_CC_NOTFOUND:
    case KRB5_CC_NOSUPP:
      return SEC_E_NO_CREDENTIALS;
    default:
      break;
  }
  // No Kerberos code of interest, so the routine error field of the major code decides.
  // GSS_ROUTINE_ERROR masks out the calling errors and the supplementary bits, which would
  // otherwise keep the cases from matching.
  switch (GSS_ROUTINE_ERROR(major)) {
    case GSS_S_BAD_NAME:
    case GSS_S_BAD_NAMETYPE:
      return SEC_E_TARGET_UNKNOWN;
    case GSS_S_BAD_MECH:
      return SEC_E_SECPKG_NOT_FOUND;
    case GSS_S_DEFECTIVE_TOKEN:
    case GSS_S_DEFECTIVE_CREDENTIAL:
      return SEC_E_INVALID_TOKEN;
    case GSS_S_BAD_SIG:
      return SEC_E_MESSAGE_ALTERED;
    case GSS_S_NO_CRED:
      return SEC_E_NO_CREDENTIALS;
    case GSS_S_CREDENTIALS_EXPIRED:
    case GSS_S_CONTEXT_EXPIRED:
      return SEC_E_CONTEXT_EXPIRED;
    case GSS_S_NO_CONTEXT:
      return SEC_E_INVALID_HANDLE;
    case GSS_S_BAD_QOP:
      return SEC_E_QOP_NOT_SUPPORTED;
    default:
      break;
  }
  // These bits come without an error: GSS_ERROR is false for them. The signature itself was valid,
  // but its sequence number was repeated, old or out of turn, and VerifySignature reports that
  // through this line.
  if (GSS_SUPPLEMENTARY_INFO(major) & (GSS_S_DUPLICATE_TOKEN | GSS_S_OLD_TOKEN | GSS_S_UNSEQ_TOKEN | GSS_S_GAP_TOKEN))
    return SEC_E_OUT_OF_SEQUENCE;
  return SEC_E_INTERNAL_ERROR;
}

// Expiry `seconds` from now, as 100-nanosecond intervals since 1601.
void SetExpiry(PTimeStamp expiry, OM_uint32 seconds) {
  // The expiry is optional for the callers of both functions that report one.
  if (!expiry) return;
  // With a clock at 0 (the start of 1970) and `seconds` 0, the result is 11644473600 * 10000000 =
  // 116444736000000000. The sum is made in 64 bits, and even the largest 32-bit lifetime stays far
  // below the value used for "never expires".
  constexpr uint64_t kEpochDelta = 11644473600ull;  // seconds from 1601 to 1970
  const uint64_t at = seconds == GSS_C_INDEFINITE ? 0x7FFFFFFFFFFFFFFFull
                                                  : (static_cast<uint64_t>(std::time(nullptr)) + kEpochDelta + seconds) * 10000000ull;
  expiry->LowPart = static_cast<ULONG>(at);
  expiry->HighPart = static_cast<LONG>(at >> 32);
}

// Copies the GSS credential out under the lock. The caller then uses it without the lock, so a
// credential must not be freed while another thread is starting a context with it.
bool IsCredential(PCredHandle h, gss_cred_id_t* out) {
  if (!h || h->dwUpper != kCredentialTag) return false;
  std::lock_guard<std::mutex> hold(g_mutex);
  auto it = g_credentials.find(h->dwLower);
  if (it == g_credentials.end()) return false;
  *out = it->second;
  return true;
}

// The context behind a handle, or null. Contexts belong to one caller at a time (as the
// provider's do), so the entry is used outside the lock.
Context* FindContext(PCtxtHandle h) {
  if (!h || h->dwUpper != kContextTag) return nullptr;
  std::lock_guard<std::mutex> hold(g_mutex);
  auto it = g_contexts.find(h->dwLower);
  return it == g_contexts.end() ? nullptr : &it->second;
}

// Finds the first buffer of a type, ignoring the attribute bits that may be set in BufferType. A
// null descriptor or array gives null, which lets InitializeSecurityContextW pass the absent input
// of a first leg and lets the message calls refuse a null message before JoinedData reads it.
PSecBuffer FindBuffer(PSecBufferDesc desc, ULONG type) {
  if (!desc || !desc->pBuffers) return nullptr;
  for (ULONG i = 0; i < desc->cBuffers; ++i)
    if ((desc->pBuffers[i].BufferType & ~SECBUFFER_ATTRMASK) == type) return &desc->pBuffers[i];
  return nullptr;
}

// Translates the requested features bit by bit, because the two interfaces number them
// differently. A request of 0x1011E becomes 0x3E: mutual, replay, sequence, confidentiality and
// integrity. ISC_REQ_ALLOCATE_MEMORY has no GSS flag and is dropped here;
// InitializeSecurityContextW handles it.
OM_uint32 GssFlagsOf(ULONG req) {
  OM_uint32 f = 0;
  if (req & ISC_REQ_DELEGATE) f |= GSS_C_DELEG_FLAG;
  if (req & ISC_REQ_MUTUAL_AUTH) f |= GSS_C_MUTUAL_FLAG;
  if (req & ISC_REQ_REPLAY_DETECT) f |= GSS_C_REPLAY_FLAG;
  if (req & ISC_REQ_SEQUENCE_DETECT) f |= GSS_C_SEQUENCE_FLAG;
  if (req & ISC_REQ_CONFIDENTIALITY) f |= GSS_C_CONF_FLAG;
  if (req & ISC_REQ_INTEGRITY) f |= GSS_C_INTEG_FLAG;
  return f;
}

// The way back, for the flags the library actually granted, which can differ from those requested.
// ISC_RET_ALLOCATED_MEMORY is not among them and is added by the caller.
ULONG AttributesOf(OM_uint32 f) {
  ULONG a = 0;
  if (f & GSS_C_DELEG_FLAG) a |= ISC_RET_DELEGATE;
  if (f & GSS_C_MUTUAL_FLAG) a |= ISC_RET_MUTUAL_AUTH;
  if (f & GSS_C_REPLAY_FLAG) a |= ISC_RET_REPLAY_DETECT;
  if (f & GSS_C_SEQUENCE_FLAG) a |= ISC_RET_SEQUENCE_DETECT;
  if (f & GSS_C_CONF_FLAG) a |= ISC_RET_CONFIDENTIALITY;
  if (f & GSS_C_INTEG_FLAG) a |= ISC_RET_INTEGRITY;
  return a;
}

// Returns null when memory runs out. A size of 0 still gives a distinct pointer, and each result
// is recorded so that FreeContextBuffer accepts it once.
void* AllocateBuffer(size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) return nullptr;
  std::lock_guard<std::mutex> hold(g_mutex);
  g_buffers.insert(p);
  return p;
}

// Checks the arguments, takes the credential from the library, applies any script, and only then
// files the credential under a new handle. The caller's handle is written on success only, so
// after a failure it keeps what it held.
SECURITY_STATUS WINAPI AcquireCredentialsHandleW(SEC_WCHAR* principal, SEC_WCHAR* package, ULONG credentialUse, void*,
                                                 void* authData, SEC_GET_KEY_FN, void*, PCredHandle credential,
                                                 PTimeStamp expiry) {
  if (!credential) return SEC_E_INVALID_HANDLE;
  if (!package || !win::StrEqualNoCase(package, MICROSOFT_KERBEROS_NAME_W)) return SEC_E_SECPKG_NOT_FOUND;
  // Outbound credentials of the logged-on user only: a named principal or supplied
  // authentication data is not offered.
  if (credentialUse != SECPKG_CRED_OUTBOUND || (principal && *principal) || authData) return SEC_E_UNSUPPORTED_FUNCTION;
  OM_uint32 minor = 0, lifetime = 0;
  gss_cred_id_t cred = GSS_C_NO_CREDENTIAL;
  gss_OID_set_desc mechs = {1, const_cast<gss_OID>(gss_mech_krb5)};
  const OM_uint32 major = gss_acquire_cred(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechs, GSS_C_INITIATE, &cred,
                                           nullptr, &lifetime);
  SECURITY_STATUS status = GSS_ERROR(major) ? StatusOf(major, minor) : SEC_E_OK;
  if (GSS_ERROR(major)) {
    NoteFailure("gss_acquire_cred", major, minor);
    // A failure that StatusOf cannot place still means that there is no usable credential, so it
    // is reported as that.
    if (status == SEC_E_INTERNAL_ERROR) status = SEC_E_NO_CREDENTIALS;
  }
  TakeScript("AcquireCredentialsHandleW", &status);
  if (status != SEC_E_OK) {
    // A scripted failure can follow a successful acquisition, so the credential is released here
    // as no handle will ever own it.
    if (cred != GSS_C_NO_CREDENTIAL) gss_release_cred(&minor, &cred);
    return status;
  }
  std::lock_guard<std::mutex> hold(g_mutex);
  const ULONG_PTR id = g_nextHandle++;
  g_credentials[id] = cred;
  credential->dwLower = id;
  credential->dwUpper = kCredentialTag;
  SetExpiry(expiry, lifetime);
  return SEC_E_OK;
}

// The entry is found and erased under one lock, so of two callers freeing the same handle only one
// gets the credential and the other gets SEC_E_INVALID_HANDLE. The release itself needs no lock.
SECURITY_STATUS WINAPI FreeCredentialsHandle(PCredHandle credential) {
  if (!credential || credential->dwUpper != kCredentialTag) return SEC_E_INVALID_HANDLE;
  gss_cred_id_t cred;
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    auto it = g_credentials.find(credential->dwLower);
    if (it == g_credentials.end()) return SEC_E_INVALID_HANDLE;
    cred = it->second;
    g_credentials.erase(it);
  }
  OM_uint32 minor;
  gss_release_cred(&minor, &cred);
  return SEC_E_OK;
}

// Works on a context in any state, also one whose exchange failed halfway: a failed continuation
// leaves its entry in place until this call. Any Context pointer obtained from FindContext for
// this handle is invalid afterwards.
SECURITY_STATUS WINAPI DeleteSecurityContext(PCtxtHandle context) {
  if (!context || context->dwUpper != kContextTag) return SEC_E_INVALID_HANDLE;
  gss_ctx_id_t gss;
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    auto it = g_contexts.find(context->dwLower);
    if (it == g_contexts.end()) return SEC_E_INVALID_HANDLE;
    gss = it->second.gss;
    g_contexts.erase(it);
  }
  OM_uint32 minor;
  if (gss != GSS_C_NO_CONTEXT) gss_delete_sec_context(&minor, &gss, GSS_C_NO_BUFFER);
  return SEC_E_OK;
}

// Runs one leg of the exchange. A null `context` starts a new one, otherwise the stored GSS
// context is continued. The status of the library, then problems with the output buffer, then a
// script decide the result, and only after that is the context stored, updated or discarded.
SECURITY_STATUS WINAPI InitializeSecurityContextW(PCredHandle credential, PCtxtHandle context, SEC_WCHAR* targetName,
                                                  ULONG contextReq, ULONG, ULONG, PSecBufferDesc input, ULONG,
                                                  PCtxtHandle newContext, PSecBufferDesc output, ULONG* contextAttr,
                                                  PTimeStamp expiry) {
  gss_cred_id_t cred = GSS_C_NO_CREDENTIAL;
  // The credential is required on every leg, not only on the first.
  if (!IsCredential(credential, &cred)) return SEC_E_INVALID_HANDLE;
  Context* existing = nullptr;
  if (context) {
    existing = FindContext(context);
    if (!existing) return SEC_E_INVALID_HANDLE;
    // A finished context is not fed further tokens, since that would disturb a session already in
    // use.
    if (existing->established) return SEC_E_OUT_OF_SEQUENCE;
  }
  if (!targetName || !*targetName) return SEC_E_TARGET_UNKNOWN;
  PSecBuffer outToken = FindBuffer(output, SECBUFFER_TOKEN);
  if (!outToken) return SEC_E_INVALID_TOKEN;
  PSecBuffer inToken = FindBuffer(input, SECBUFFER_TOKEN);
  // A continuation needs the peer's token.
  if (existing && !inToken) return SEC_E_INVALID_TOKEN;
  if (inToken && inToken->cbBuffer > 0 && !inToken->pvBuffer) return SEC_E_INVALID_TOKEN;

  // The target is a Kerberos principal name as written ("service/host[@REALM]"), never a
  // host-based name that would be looked up or canonicalised.
  const std::string target = win::Utf16ToUtf8(targetName);
  OM_uint32 minor = 0;
  // The length is given explicitly, so no terminator is needed. The library takes a non-const
  // pointer, hence the cast.
  gss_buffer_desc nameText = {target.size(), const_cast<char*>(target.data())};
  gss_name_t name = GSS_C_NO_NAME;
  OM_uint32 major = gss_import_name(&minor, &nameText, const_cast<gss_OID>(GSS_KRB5_NT_PRINCIPAL_NAME), &name);
  if (GSS_ERROR(major)) {
    NoteFailure("gss_import_name", major, minor);
    return SEC_E_TARGET_UNKNOWN;
  }

  // gss_init_sec_context reads and writes this: GSS_C_NO_CONTEXT makes it create a context, and on
  // later legs it works on the one passed in. The value afterwards must be kept, also when the
  // call fails.
  gss_ctx_id_t gss = existing ? existing->gss : GSS_C_NO_CONTEXT;
  gss_buffer_desc in = GSS_C_EMPTY_BUFFER;
  // An input token of length 0 is still passed on as a token, so an empty reply is judged by the
  // library and not mistaken for a first leg.
  if (inToken) in = {inToken->cbBuffer, inToken->pvBuffer};
  gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
  OM_uint32 retFlags = 0, lifetime = 0;
  major = gss_init_sec_context(&minor, cred, &gss, name, const_cast<gss_OID>(gss_mech_krb5), GssFlagsOf(contextReq), 0,
                               GSS_C_NO_CHANNEL_BINDINGS, inToken ? &in : GSS_C_NO_BUFFER, nullptr, &out, &retFlags,
                               &lifetime);
  OM_uint32 ignored;
  gss_release_name(&ignored, &name);
  SECURITY_STATUS status = StatusOf(major, minor);
  if (GSS_ERROR(major)) NoteFailure("gss_init_sec_context", major, minor);

  // Removed before the attributes are stored, so contextAttr and a later QueryContextAttributesW
  // agree on what was granted.
  ULONG attributes = AttributesOf(retFlags) & ~TakeFlagScript();
  // The output token, in memory of the package or in the caller's buffer.
  if (!GSS_ERROR(major)) {
    // With ISC_REQ_ALLOCATE_MEMORY the caller's buffer fields are only outputs. An empty token
    // gives a null pointer and length 0, without the allocated-memory attribute. The token is
    // copied rather than passed on, because the library's buffer has to go back through
    // gss_release_buffer while the caller uses FreeContextBuffer.
    if (contextReq & ISC_REQ_ALLOCATE_MEMORY) {
      void* copy = out.length ? AllocateBuffer(out.length) : nullptr;
      if (out.length && !copy) {
        status = SEC_E_INSUFFICIENT_MEMORY;
      } else {
        if (out.length) std::memcpy(copy, out.value, out.length);
        outToken->pvBuffer = copy;
        outToken->cbBuffer = static_cast<ULONG>(out.length);
        if (copy) attributes |= ISC_RET_ALLOCATED_MEMORY;
      }
    } else if (out.length > outToken->cbBuffer || (out.length && !outToken->pvBuffer)) {
      status = SEC_E_BUFFER_TOO_SMALL;
    } else {
      if (out.length) std::memcpy(outToken->pvBuffer, out.value, out.length);
      outToken->cbBuffer = static_cast<ULONG>(out.length);
    }
  }
  gss_release_buffer(&ignored, &out);
  // Applied after the real exchange, so the library's side has advanced even when the reported
  // status is a scripted one. What follows goes by the reported status.
  TakeScript("InitializeSecurityContextW", &status);

  if (existing) {
    // Stored whatever the status, because the library may have changed or cleared the value, and
    // DeleteSecurityContext must see the current one.
    existing->gss = gss;
    existing->attributes = attributes;
    existing->established = status == SEC_E_OK;
    // Both handle structures then name the same entry. Deleting through either ends the context
    // for both.
    if (newContext && newContext != context) *newContext = *context;
  } else if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) {
    std::lock_guard<std::mutex> hold(g_mutex);
    const ULONG_PTR id = g_nextHandle++;
    // SEC_I_CONTINUE_NEEDED stores the context as not established: the next leg can find it, but
    // the message calls refuse it.
    g_contexts[id] = Context{gss, attributes, status == SEC_E_OK};
    if (newContext) {
      newContext->dwLower = id;
      newContext->dwUpper = kContextTag;
    }
  } else {
    // A failed first call leaves no context behind.
    if (gss != GSS_C_NO_CONTEXT) gss_delete_sec_context(&ignored, &gss, GSS_C_NO_BUFFER);
  }
  // The attribute tells whose memory the token is in. Only a token allocated above may be freed
  // here; without the attribute pvBuffer belongs to the caller.
  if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED && (attributes & ISC_RET_ALLOCATED_MEMORY)) {
    // The token of a failed call is not handed out.
    std::lock_guard<std::mutex> hold(g_mutex);
    g_buffers.erase(outToken->pvBuffer);
    std::free(outToken->pvBuffer);
    outToken->pvBuffer = nullptr;
    outToken->cbBuffer = 0;
  }
  if (contextAttr) *contextAttr = attributes;
  SetExpiry(expiry, lifetime);
  return status;
}

// Answers SECPKG_ATTR_FLAGS only, from the value stored by the latest leg. It does not ask for an
// established context, so the flags can be read between legs too.
SECURITY_STATUS WINAPI QueryContextAttributesW(PCtxtHandle context, ULONG attribute, void* buffer) {
  Context* c = FindContext(context);
  if (!c) return SEC_E_INVALID_HANDLE;
  if (!buffer) return SEC_E_INVALID_TOKEN;
  if (attribute != SECPKG_ATTR_FLAGS) return SEC_E_UNSUPPORTED_FUNCTION;
  static_cast<SecPkgContext_Flags*>(buffer)->Flags = c->attributes;
  return SEC_E_OK;
}

// The established context of a message call, or the status that refuses it.
SECURITY_STATUS MessageContext(PCtxtHandle context, Context** out) {
  *out = FindContext(context);
  if (!*out) return SEC_E_INVALID_HANDLE;
  // A context still in its exchange is refused with the same status as one that has run out.
  return (*out)->established ? SEC_E_OK : SEC_E_CONTEXT_EXPIRED;
}

// The data buffers of a message, joined (the Kerberos package signs their concatenation).
std::string JoinedData(PSecBufferDesc message) {
  std::string data;
  for (ULONG i = 0; i < message->cBuffers; ++i) {
    const SecBuffer& b = message->pBuffers[i];
    if ((b.BufferType & ~SECBUFFER_ATTRMASK) == SECBUFFER_DATA && b.cbBuffer && b.pvBuffer)
      data.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
  }
  return data;
}

// Signs the joined data buffers. The token buffer's cbBuffer is the room available on entry and
// the length of the signature on return.
SECURITY_STATUS WINAPI MakeSignature(PCtxtHandle context, ULONG qop, PSecBufferDesc message, ULONG) {
  Context* c = nullptr;
  SECURITY_STATUS status = MessageContext(context, &c);
  if (status != SEC_E_OK) return status;
  if (qop != 0) return SEC_E_QOP_NOT_SUPPORTED;
  PSecBuffer token = FindBuffer(message, SECBUFFER_TOKEN);
  // A token buffer of size 0 may have no memory: it passes this check and then fails as too small,
  // before anything is copied.
  if (!token || (token->cbBuffer && !token->pvBuffer)) return SEC_E_INVALID_TOKEN;
  std::string data = JoinedData(message);
  gss_buffer_desc in = {data.size(), data.data()};
  gss_buffer_desc mic = GSS_C_EMPTY_BUFFER;
  OM_uint32 minor = 0, ignored;
  const OM_uint32 major = gss_get_mic(&minor, c->gss, GSS_C_QOP_DEFAULT, &in, &mic);
  if (GSS_ERROR(major)) {
    NoteFailure("gss_get_mic", major, minor);
    status = StatusOf(major, minor);
  } else if (mic.length > token->cbBuffer) {
    // A signature is never cut to fit.
    status = SEC_E_BUFFER_TOO_SMALL;
  } else {
    std::memcpy(token->pvBuffer, mic.value, mic.length);
    token->cbBuffer = static_cast<ULONG>(mic.length);
  }
  gss_release_buffer(&ignored, &mic);
  TakeScript("MakeSignature", &status);
  return status;
}

// Checks a signature over the joined data buffers. The token's cbBuffer is taken as the
// signature's exact length. Other than MakeSignature, it puts every result through StatusOf, so a
// valid signature that arrives out of order is refused too.
SECURITY_STATUS WINAPI VerifySignature(PCtxtHandle context, PSecBufferDesc message, ULONG, ULONG* qop) {
  Context* c = nullptr;
  SECURITY_STATUS status = MessageContext(context, &c);
  if (status != SEC_E_OK) return status;
  PSecBuffer token = FindBuffer(message, SECBUFFER_TOKEN);
  if (!token || !token->pvBuffer) return SEC_E_INVALID_TOKEN;
  std::string data = JoinedData(message);
  gss_buffer_desc in = {data.size(), data.data()};
  gss_buffer_desc mic = {token->cbBuffer, token->pvBuffer};
  OM_uint32 minor = 0;
  gss_qop_t state = 0;
  const OM_uint32 major = gss_verify_mic(&minor, c->gss, &in, &mic, &state);
  if (GSS_ERROR(major)) NoteFailure("gss_verify_mic", major, minor);
  status = StatusOf(major, minor);
  if (status == SEC_E_OK && qop) *qop = 0;
  TakeScript("VerifySignature", &status);
  return status;
}

// The message sealed by the peer: a stream buffer with the whole message and an empty data
// buffer. The unsealed text is written over the start of the stream buffer, and the data buffer
// points at it.
SECURITY_STATUS WINAPI DecryptMessage(PCtxtHandle context, PSecBufferDesc message, ULONG, ULONG* qop) {
  Context* c = nullptr;
  SECURITY_STATUS status = MessageContext(context, &c);
  if (status != SEC_E_OK) return status;
  PSecBuffer stream = FindBuffer(message, SECBUFFER_STREAM);
  PSecBuffer data = FindBuffer(message, SECBUFFER_DATA);
  if (!stream || !data) return SEC_E_UNSUPPORTED_FUNCTION;
  // Nothing to unseal yet, which is told apart from a message that fails its check.
  if (stream->cbBuffer == 0 || !stream->pvBuffer) return SEC_E_INCOMPLETE_MESSAGE;
  gss_buffer_desc in = {stream->cbBuffer, stream->pvBuffer};
  gss_buffer_desc plain = GSS_C_EMPTY_BUFFER;
  OM_uint32 minor = 0, ignored;
  int sealed = 0;
  gss_qop_t state = 0;
  const OM_uint32 major = gss_unwrap(&minor, c->gss, &in, &plain, &sealed, &state);
  if (GSS_ERROR(major)) {
    NoteFailure("gss_unwrap", major, minor);
    status = StatusOf(major, minor);
  } else if (plain.length > stream->cbBuffer) {
    status = SEC_E_INTERNAL_ERROR;
  } else {
    // The plain text is in the library's memory, which is released below, so it is moved into the
    // caller's stream buffer first. The data buffer then points into that memory and must not be
    // freed or outlive it. The stream buffer's own cbBuffer keeps the sealed length.
    std::memmove(stream->pvBuffer, plain.value, plain.length);
    data->pvBuffer = stream->pvBuffer;
    data->cbBuffer = static_cast<ULONG>(plain.length);
    // gss_unwrap also accepts messages that are signed but not encrypted. A caller that needs
    // secrecy can tell them apart only by this value.
    if (qop) *qop = sealed ? 0 : SECQOP_WRAP_NO_ENCRYPT;
  }
  gss_release_buffer(&ignored, &plain);
  TakeScript("DecryptMessage", &status);
  return status;
}

SECURITY_STATUS WINAPI FreeContextBuffer(void* buffer) {
  if (!buffer) return SEC_E_OK;
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    // Lookup and removal are one step, so a second free of the same pointer, or a pointer from
    // elsewhere, is refused and never reaches std::free.
    if (!g_buffers.erase(buffer)) return SEC_E_INVALID_HANDLE;
  }
  std::free(buffer);
  return SEC_E_OK;
}

// The value-initialised table leaves each entry that is not assigned here null.
SecurityFunctionTableW MakeTable() {
  SecurityFunctionTableW t{};
  t.dwVersion = SECURITY_SUPPORT_PROVIDER_INTERFACE_VERSION_3;
  t.AcquireCredentialsHandleW = AcquireCredentialsHandleW;
  t.FreeCredentialsHandle = FreeCredentialsHandle;
  t.InitializeSecurityContextW = InitializeSecurityContextW;
  t.DeleteSecurityContext = DeleteSecurityContext;
  t.QueryContextAttributesW = QueryContextAttributesW;
  t.MakeSignature = MakeSignature;
  t.VerifySignature = VerifySignature;
  t.FreeContextBuffer = FreeContextBuffer;
  t.DecryptMessage = DecryptMessage;
  return t;
}

}  // namespace

namespace plat::sspi {

// The table is built on the first call, once even with several threads, and lives as long as the
// program. All callers share it and none may free it.
PSecurityFunctionTableW FunctionTable() {
  static SecurityFunctionTableW table = MakeTable();
  return &table;
}

BOOLEAN GetUserNameEx(EXTENDED_NAME_FORMAT format, LPWSTR name, ULONG* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SECURITY_STATUS scripted = 0;
  if (TakeScript("GetUserNameExW", &scripted)) {
    // Here the scripted value is a Win32 error code, not an SSPI status.
    SetLastError(static_cast<DWORD>(scripted));
    return FALSE;
  }
  if (format != NameDnsDomain) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  // The principal of the default credential cache, "user@REALM".
  OM_uint32 minor = 0, ignored;
  gss_cred_id_t cred = GSS_C_NO_CREDENTIAL;
  gss_OID_set_desc mechs = {1, const_cast<gss_OID>(gss_mech_krb5)};
  OM_uint32 major = gss_acquire_cred(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechs, GSS_C_INITIATE, &cred, nullptr,
                                     nullptr);
  std::string principal;
  if (!GSS_ERROR(major)) {
    gss_name_t who = GSS_C_NO_NAME;
    major = gss_inquire_cred(&minor, cred, &who, nullptr, nullptr, nullptr);
    if (!GSS_ERROR(major)) {
      gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
      major = gss_display_name(&minor, who, &text, nullptr);
      if (!GSS_ERROR(major)) principal.assign(static_cast<const char*>(text.value), text.length);
      gss_release_buffer(&ignored, &text);
      gss_release_name(&ignored, &who);
    }
    gss_release_cred(&ignored, &cred);
  }
  if (GSS_ERROR(major)) NoteFailure("GetUserNameExW", major, minor);
  // The realm follows the last unquoted '@'.
  size_t at = std::string::npos;
  // A backslash in a displayed principal escapes the next character, so both are skipped. In
  // "a\@b@REALM" the '@' at index 2 is part of the name and the one at index 4 starts the realm.
  for (size_t i = 0; i < principal.size(); ++i) {
    if (principal[i] == '\\') {
      ++i;
    } else if (principal[i] == '@') {
      at = i;
    }
  }
  // Also the way out for a missing credential, since `principal` is then still empty. A name
  // without a user part or a realm cannot be put in the domain form.
  if (principal.empty() || at == std::string::npos || at == 0 || at + 1 == principal.size()) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  const std::u16string text = win::Utf8ToUtf16(principal.substr(at + 1) + "\\" + principal.substr(0, at));
  if (!name || *size < text.size() + 1) {
    *size = static_cast<ULONG>(text.size() + 1);
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(name, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  *size = static_cast<ULONG>(text.size());
  return TRUE;
}

}  // namespace plat::sspi

namespace plat::testing {

// The handles and buffers still alive in the whole process, for finding leaks after a test.
SspiLive SspiLiveHandles() {
  std::lock_guard<std::mutex> hold(g_mutex);
  return {static_cast<unsigned>(g_credentials.size()), static_cast<unsigned>(g_contexts.size()),
          static_cast<unsigned>(g_buffers.size())};
}

// `nth` counts from 1, starting with the next call, so 1 is stored as 0 calls to go; 0 is ignored.
// Calls refused for their arguments before reaching TakeScript are not counted.
void ScriptSspiResult(const std::string& function, unsigned nth, SECURITY_STATUS status) {
  if (nth == 0) return;
  std::lock_guard<std::mutex> hold(g_mutex);
  g_scripts.push_back({function, nth - 1, status});
}

void ScriptSspiWithoutFlags(unsigned nth, ULONG removed) {
  if (nth == 0) return;
  std::lock_guard<std::mutex> hold(g_mutex);
  g_flagScripts.push_back({nth - 1, removed});
}

// Drops scripts that never fell due. The last failure text is left as it is.
void ClearSspiScript() {
  std::lock_guard<std::mutex> hold(g_mutex);
  g_scripts.clear();
  g_flagScripts.clear();
}

// The text belongs to the calling thread and is not cleared by a later success, so it means
// something only right after a failure.
std::string SspiLastFailure() { return t_lastFailure; }

}  // namespace plat::testing
