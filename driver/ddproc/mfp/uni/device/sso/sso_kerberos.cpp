// Single sign-on with Kerberos (sso_kerberos.h).
#include "sso/sso_kerberos.h"

#include "system_module.h"

#include <win/module.h>
#include <win/text.h>
#include <win/wincrypt.h>

#include <cstring>
#include <vector>

namespace {

// Runs a two-leg Kerberos exchange through the Windows security interface and turns the device's
// sealed message into a signature. The interface must be loaded first; the start then leaves a
// credential, an open security context and the first token in the shared SsoContext. The caller
// sends that token as Base64 and copies the device's answer in, and the finish completes the
// context, unseals the message and signs it. A handle whose two halves are zero counts as not
// open, which is how each step knows what there is to use or release.
constexpr DWORD kUserNameChars = 260;
constexpr char16_t kSecurityLibrary[] = u"Secur32.dll";
constexpr char16_t kCryptLibrary[] = u"Crypt32.dll";

// Stops at `max` when there is no NUL, so a result equal to `max` means that the text has no end
// within its field.
size_t BoundedLength(const char* text, size_t max) {
  size_t n = 0;
  while (n < max && text[n]) ++n;
  return n;
}

// The DNS domain of the user's name ("DOMAIN\user" → "DOMAIN"), or empty when it cannot be had.
std::string UserDomain(const SsoContext* context) {
  if (!context->getUserNameEx) return {};
  char16_t name[kUserNameChars] = {};
  ULONG size = kUserNameChars;
  // On success `size` is the length without the NUL, so it must stay below 260 for the terminator
  // written next to land inside the array.
  if (!context->getUserNameEx(NameDnsDomain, name, &size) || size >= kUserNameChars) return {};
  name[size] = u'\0';
  // Two bytes for each character, as a double-byte ANSI code page may need.
  char ansi[2 * kUserNameChars] = {};
  if (WideCharToMultiByte(CP_ACP, 0, name, -1, ansi, sizeof ansi, nullptr, nullptr) <= 0) return {};
  std::string domain = ansi;
  const size_t slash = domain.find('\\');
  // A name without a backslash is kept whole.
  if (slash != std::string::npos) domain.resize(slash);
  return domain;
}

void ReleaseContextHandle(SsoContext* c) {
  // Clearing the handle below makes a second release a no-op, so the failure paths and
  // Sso_ReleaseSecurityInterface can both call this.
  if (c->context.dwLower == 0 && c->context.dwUpper == 0) return;
  if (c->table && c->table->DeleteSecurityContext) c->table->DeleteSecurityContext(&c->context);
  c->context = {};
}

void ReleaseCredentialHandle(SsoContext* c) {
  if (c->credential.dwLower == 0 && c->credential.dwUpper == 0) return;
  if (c->table && c->table->FreeCredentialsHandle) c->table->FreeCredentialsHandle(&c->credential);
  c->credential = {};
}

// One InitializeSecurityContextW leg with the kept credential: `input` is the device's token (null
// on the first leg). The package's output token is copied to `token` (when given, at most
// `room` bytes) and released.
SECURITY_STATUS Leg(SsoContext* c, char16_t* principal, const BYTE* input, DWORD inputLength, BYTE* token, DWORD room,
                    DWORD* tokenLength, ULONG* attributes, bool* tooLarge) {
  SecBuffer inBuffer{inputLength, SECBUFFER_TOKEN, const_cast<BYTE*>(input)};
  SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
  // The buffer starts out null because the request flags ask the package to allocate the output
  // token; that memory goes back through FreeContextBuffer below.
  SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
  SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
  TimeStamp expiry{};
  const bool first = input == nullptr;
  // The first leg passes no existing context and no input, and the new handle is written to
  // `c->context`. The second leg passes that same handle as both the old and the new context.
  const SECURITY_STATUS status = c->table->InitializeSecurityContextW(
      &c->credential, first ? nullptr : &c->context, principal, kSsoContextRequest, 0, SECURITY_NETWORK_DREP,
      first ? nullptr : &inDesc, 0, &c->context, &outDesc, attributes, &expiry);
  *tooLarge = false;
  // The output is released even if the caller wants no token or it is too large for the room.
  if (outBuffer.pvBuffer) {
    if (token) {
      if (outBuffer.cbBuffer > room) {
        *tooLarge = true;
      } else {
        std::memcpy(token, outBuffer.pvBuffer, outBuffer.cbBuffer);
        *tokenLength = outBuffer.cbBuffer;
      }
    }
    if (c->table->FreeContextBuffer) c->table->FreeContextBuffer(outBuffer.pvBuffer);
  } else if (token) {
    *tokenLength = 0;
  }
  return status;
}

// Checks every table entry the exchange uses before anything is opened, so Leg and the two
// exchange steps can call them without further tests.
bool TableReady(const SsoContext* c) {
  const SecurityFunctionTableW* t = c->table;
  return t && t->AcquireCredentialsHandleW && t->InitializeSecurityContextW && t->DeleteSecurityContext &&
         t->FreeCredentialsHandle && t->FreeContextBuffer && t->DecryptMessage && t->MakeSignature;
}

}  // namespace

bool Sso_LoadSecurityInterface(SsoContext* c) {
  if (!c) return false;
  // A library that is already loaded is kept, so a repeated call adds no second load for the
  // single FreeLibrary to miss.
  if (!c->secur32) c->secur32 = Dev_LoadSystemLibrary(kSecurityLibrary);
  if (!c->secur32) return false;
  auto init = win::GetProc<INIT_SECURITY_INTERFACE_W>(c->secur32, "InitSecurityInterfaceW");
  if (!init) return false;
  c->table = init();
  if (!c->table) return false;
  c->getUserNameEx = win::GetProc<GetUserNameExWFn>(c->secur32, "GetUserNameExW");
  if (!c->getUserNameEx) return false;
  c->signatureRoom = kSsoSignatureRoom;
  return true;
}

void Sso_ReleaseSecurityInterface(SsoContext* c) {
  if (!c) return;
  // The handles go before the library, because closing them calls functions in the table that the
  // library provides.
  ReleaseContextHandle(c);
  ReleaseCredentialHandle(c);
  if (c->secur32) FreeLibrary(c->secur32);
  c->secur32 = nullptr;
  c->table = nullptr;
  c->getUserNameEx = nullptr;
}

bool Sso_IsPrincipalPart(const char* text) {
  if (!text || !*text) return false;
  // Read as unsigned, so that bytes from 0x80 up, such as accented letters in the ANSI code page,
  // pass. As negative signed values they would fall under the 0x20 limit and be refused.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p <= 0x20 || *p == 0x7F || *p == '/' || *p == '@' || *p == '\\') return false;
  return true;
}

bool Sso_BuildServicePrincipalName(SsoContext* c, const char* service, const char* host, char16_t* out) {
  if (!c || !out || !Sso_IsPrincipalPart(service) || !Sso_IsPrincipalPart(host)) return false;
  std::string name = std::string(service) + "/" + host;
  const std::string domain = UserDomain(c);
  // A domain that could not stand as a realm is left out, as when there is none.
  if (Sso_IsPrincipalPart(domain.c_str())) name += "@" + domain;
  // With a length of -1 the count includes the NUL, so the longest name that fits the 780
  // characters has 779.
  const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
  if (n <= 0 || static_cast<DWORD>(n) > kSsoPrincipalChars) return false;
  return MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, out, static_cast<int>(kSsoPrincipalChars)) == n;
}

bool Sso_StartKerberos(SsoContext* c, const char* service, const char* host) {
  if (!c || !TableReady(c)) return false;
  // A context of an earlier start is not carried into this one.
  ReleaseContextHandle(c);
  ReleaseCredentialHandle(c);
  // The name first: a refused one asks for no credential and no ticket.
  char16_t principal[kSsoPrincipalChars] = {};
  if (!Sso_BuildServicePrincipalName(c, service, host, principal)) return false;
  char16_t package[] = u"Kerberos";
  TimeStamp expiry{};
  CredHandle credential{};
  if (c->table->AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, nullptr, nullptr, nullptr,
                                          &credential, &expiry) != SEC_E_OK)
    return false;
  // Stored only once acquired, so a failed call leaves the field zero and nothing to free.
  c->credential = credential;
  ULONG attributes = 0;
  bool tooLarge = false;
  DWORD length = 0;
  const SECURITY_STATUS status =
      Leg(c, principal, nullptr, 0, c->firstToken, kSsoTokenBytes, &length, &attributes, &tooLarge);
  // With mutual authentication requested, SEC_I_CONTINUE_NEEDED is the usual result, since the
  // device's reply is still awaited. A cut or empty token would be of no use to the device, so it
  // counts as failure.
  const bool ok = (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) && !tooLarge && length > 0;
  if (ok) {
    c->firstTokenLength = length;
  } else {
    ReleaseContextHandle(c);
    ReleaseCredentialHandle(c);
  }
  return ok;
}

bool Sso_FinishKerberos(SsoContext* c, const char* service, const char* host) {
  if (!c || !TableReady(c)) return false;
  // Without an open context from Sso_StartKerberos nothing below is attempted. `ok` carries the
  // result through the steps instead of early returns, so that each outcome reaches the release at
  // the end.
  bool ok = c->context.dwLower != 0 || c->context.dwUpper != 0;
  // The device's texts are read within their fields only.
  c->replyTokenTextLength = kSsoTextBytes;
  c->sealedMessageTextLength = static_cast<WORD>(kSsoTextBytes);
  std::vector<BYTE> reply(kSsoDecodedBytes);
  DWORD replyLength = kSsoDecodedBytes;
  ok = ok && Sso_Base64Decode(c->replyToken, c->replyTokenTextLength, reply.data(), &replyLength) == 1 &&
       replyLength > 0;

  char16_t principal[kSsoPrincipalChars] = {};
  // The name is built afresh, so `service` and `host` must be the ones given to Sso_StartKerberos.
  ok = ok && Sso_BuildServicePrincipalName(c, service, host, principal);
  if (ok) {
    // The reply must complete the context and prove the device's identity: a context that
    // wants more legs, or one without mutual authentication, is not trusted with the message.
    ULONG attributes = 0;
    bool tooLarge = false;
    const SECURITY_STATUS status =
        Leg(c, principal, reply.data(), replyLength, nullptr, 0, nullptr, &attributes, &tooLarge);
    ok = status == SEC_E_OK && (attributes & ISC_RET_MUTUAL_AUTH) != 0;
  }

  std::vector<BYTE> sealed(kSsoDecodedBytes);
  DWORD sealedLength = kSsoDecodedBytes;
  // The sealed message is decoded only after the context is complete, as its keys are needed to
  // unseal it.
  ok = ok && Sso_Base64Decode(c->sealedMessage, c->sealedMessageTextLength, sealed.data(), &sealedLength) == 1 &&
       sealedLength > 0;
  if (ok) {
    // The first buffer holds the whole sealed message; the package finds the plain text in it and
    // points the second buffer there. `sealed` must therefore outlive the copy into `c->unsealed`.
    SecBuffer buffers[2] = {{sealedLength, SECBUFFER_STREAM, sealed.data()}, {0, SECBUFFER_DATA, nullptr}};
    SecBufferDesc message{SECBUFFER_VERSION, 2, buffers};
    ULONG qop = 0;
    ok = c->table->DecryptMessage(&c->context, &message, 0, &qop) == SEC_E_OK && buffers[1].pvBuffer &&
         buffers[1].cbBuffer <= kSsoUnsealedBytes;
    if (ok) {
      std::memcpy(c->unsealed, buffers[1].pvBuffer, buffers[1].cbBuffer);
      c->unsealedLength = buffers[1].cbBuffer;
    }
  }
  if (ok) {
    // The signature must fit its room whole; a cut one would be stored as if it were valid.
    const DWORD room = c->signatureRoom <= kSsoSignatureBytes ? c->signatureRoom : kSsoSignatureBytes;
    BYTE signature[kSsoSignatureBytes] = {};
    // The room is an upper limit, and MakeSignature replaces it in `cbBuffer` with the size really
    // written. With the loaded default, 37 of the 40 bytes are offered.
    SecBuffer buffers[2] = {{room, SECBUFFER_TOKEN, signature}, {c->unsealedLength, SECBUFFER_DATA, c->unsealed}};
    SecBufferDesc message{SECBUFFER_VERSION, 2, buffers};
    ok = c->table->MakeSignature(&c->context, 0, &message, 0) == SEC_E_OK && buffers[0].cbBuffer <= room;
    if (ok) {
      // Cleared first, so that a shorter signature is followed by zeros and not by the rest of an
      // earlier one; a 28-byte token leaves 12 zero bytes.
      std::memset(c->signature, 0, sizeof c->signature);
      std::memcpy(c->signature, signature, buffers[0].cbBuffer);
    }
  }
  // Only the context goes here; the credential stays until the next start or
  // Sso_ReleaseSecurityInterface. Another finish needs a new start first.
  ReleaseContextHandle(c);
  return ok;
}

bool Sso_CopyDeviceReply(SsoContext* c, const BYTE* reply, DWORD size) {
  // The token text begins at byte 4 and the sealed text at 24004, so a full reply has at least
  // 48004 bytes; anything beyond is ignored.
  constexpr DWORD kToken = 4, kSealed = kToken + kSsoTextBytes, kBytes = kSealed + kSsoTextBytes;
  if (!c || !reply || size < kBytes) return false;
  const char* token = reinterpret_cast<const char*>(reply + kToken);
  const char* sealed = reinterpret_cast<const char*>(reply + kSealed);
  const size_t tokenLength = BoundedLength(token, kSsoTextBytes);
  const size_t sealedLength = BoundedLength(sealed, kSsoTextBytes);
  if (tokenLength == kSsoTextBytes || sealedLength == kSsoTextBytes) return false;
  // All checks are done by now, which is why a refused reply leaves the context as it was.
  std::memcpy(&c->contextId, reply, 4);
  // Zeroing the whole field supplies the terminator and removes the tail of a longer text from
  // before.
  std::memset(c->replyToken, 0, sizeof c->replyToken);
  std::memcpy(c->replyToken, token, tokenLength);
  std::memset(c->sealedMessage, 0, sizeof c->sealedMessage);
  std::memcpy(c->sealedMessage, sealed, sealedLength);
  return true;
}

std::string Sso_BreakBase64Lines(const char* text, size_t length) {
  std::string lines;
  lines.reserve(length + length / 32 + 2);
  for (size_t i = 0; i < length; ++i) {
    // The break goes in before a character, so none follows the last group: 130 characters get
    // breaks before indexes 64 and 128 and become 134, while 64 stay 64.
    if (i > 0 && i % 64 == 0) lines += "\r\n";
    lines.push_back(text[i]);
  }
  return lines;
}

DWORD Sso_Base64Encode(const BYTE* data, DWORD length, char* out, DWORD* size) {
  if (!data || !out || !size) return 0;
  SystemModule crypt32(kCryptLibrary);
  auto toText = crypt32.Get<CryptBinaryToStringAFn>("CryptBinaryToStringA");
  if (!toText) return 0;
  DWORD needed = 0;
  // The size query counts the terminating NUL, but the second call reports the length without it.
  // A `written` that is not below `needed` is therefore taken as a failure.
  if (!toText(data, length, CRYPT_STRING_BASE64, nullptr, &needed) || needed == 0) return 0;
  std::vector<char> text(needed);
  DWORD written = needed;
  if (!toText(data, length, CRYPT_STRING_BASE64, text.data(), &written) || written >= needed) return 0;
  // The lines joined again: the device takes the text in one piece.
  std::string joined;
  joined.reserve(written);
  for (DWORD i = 0; i < written; ++i) {
    // Only the pair CR LF is dropped. For 48 data bytes the library gives 64 characters and one
    // line end, so `needed` is 67, `written` 66 and the joined text 64 long.
    if (text[i] == '\r' && i + 1 < written && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    joined.push_back(text[i]);
  }
  // Text that would go out cut, or without its terminator, does not go out at all.
  if (joined.size() + 1 > *size) return 0;
  // The copy includes the NUL, while the reported size leaves it out.
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  *size = static_cast<DWORD>(joined.size());
  return 1;
}

DWORD Sso_Base64Decode(const char* text, DWORD length, BYTE* out, DWORD* size) {
  if (!text || !out || !size) return 0;
  SystemModule crypt32(kCryptLibrary);
  auto toBinary = crypt32.Get<CryptStringToBinaryAFn>("CryptStringToBinaryA");
  if (!toBinary) return 0;
  // Cut at the first NUL, so a caller can pass the size of a zero-padded field as `length`.
  const std::string lines = Sso_BreakBase64Lines(text, BoundedLength(text, length));
  if (lines.empty()) return 0;
  DWORD needed = 0;
  if (!toBinary(lines.c_str(), static_cast<DWORD>(lines.size()), CRYPT_STRING_BASE64, nullptr, &needed, nullptr,
                nullptr))
    return 0;
  // A token that does not fit whole is refused, never passed on cut.
  if (needed > *size) return 0;
  // At least one byte, since a null output pointer would make the next call another size query.
  std::vector<BYTE> bytes(needed ? needed : 1);
  DWORD got = needed;
  if (!toBinary(lines.c_str(), static_cast<DWORD>(lines.size()), CRYPT_STRING_BASE64, bytes.data(), &got, nullptr,
                nullptr) ||
      got != needed)
    return 0;
  // The caller's buffer is written only after the whole text has been decoded, so a failure leaves
  // it untouched.
  if (got) std::memcpy(out, bytes.data(), got);
  *size = got;
  return 1;
}
