// Single sign-on with Kerberos: the user's identity proven to a device with a ticket instead of a
// typed password. The security support provider interface (Secur32.dll) and the Base64
// conversions (Crypt32.dll) are loaded from the system folder at run time. A print-start back end
// allocates an SsoContext, loads the interface, starts the exchange for the device's service and
// host, sends the Base64 text of the first token to the device, copies the device's answer into
// the context, finishes the exchange and stores the context id and the signature per user; it
// releases the context whichever way the exchange ends.
#pragma once

#include <win/sspi.h>
#include <win/types.h>

#include <cstddef>
#include <string>

constexpr DWORD kSsoTokenBytes = 24000;
constexpr DWORD kSsoTextBytes = 24000;
constexpr DWORD kSsoUnsealedBytes = 23936;
constexpr DWORD kSsoSignatureBytes = 40;
// The room the signature gets, and the bytes stored per user.
constexpr DWORD kSsoSignatureRoom = 37;
// The most a decoded token or sealed message may hold.
constexpr DWORD kSsoDecodedBytes = 20000;
// The service principal name's room in characters.
constexpr DWORD kSsoPrincipalChars = 780;
// The context requirements: mutual authentication, replay and sequence detection,
// confidentiality, integrity, memory allocated by the package.
constexpr ULONG kSsoContextRequest = ISC_REQ_MUTUAL_AUTH | ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT |
                                     ISC_REQ_CONFIDENTIALITY | ISC_REQ_INTEGRITY | ISC_REQ_ALLOCATE_MEMORY;
static_assert(kSsoContextRequest == 0x1011E);

// The exchange's state, filled and read at these offsets by the back end too. Allocated
// zero-filled by the caller and freed by it, after Sso_ReleaseSecurityInterface.
struct SsoContext {
  HMODULE secur32;                      // "Secur32.dll", loaded by Sso_LoadSecurityInterface
  PSecurityFunctionTableW table;        // from InitSecurityInterfaceW
  GetUserNameExWFn getUserNameEx;       // address of GetUserNameExW
  CredHandle credential;                // outbound Kerberos credential (zero: none)
  CtxtHandle context;                   // security context (zero: none)
  DWORD contextId;                      // the device's security-context id (written by the caller)
  BYTE firstToken[kSsoTokenBytes];      // output of the first leg
  DWORD firstTokenLength;
  char replyToken[kSsoTextBytes];       // the device's reply token, Base64 (written by the caller)
  DWORD replyTokenTextLength;           // the text's bound when decoding it (24000)
  char sealedMessage[kSsoTextBytes];    // the device's sealed message, Base64 (written by the caller)
  WORD sealedMessageTextLength;         // the text's bound when decoding it (24000)
  BYTE reserved1[2];
  BYTE unsealed[kSsoUnsealedBytes];     // the device's message, unsealed
  DWORD unsealedLength;
  BYTE reserved2[64];
  BYTE signature[kSsoSignatureBytes];   // signature token (MIC) over the unsealed message, then zeros
  DWORD signatureRoom;                  // the signature buffer's size: 37
  BYTE reserved3[4];
};
static_assert(sizeof(SsoContext) == 96096);
static_assert(offsetof(SsoContext, table) == 4 && offsetof(SsoContext, getUserNameEx) == 8);
static_assert(offsetof(SsoContext, credential) == 12 && offsetof(SsoContext, context) == 20);
static_assert(offsetof(SsoContext, contextId) == 28 && offsetof(SsoContext, firstToken) == 32);
static_assert(offsetof(SsoContext, firstTokenLength) == 24032 && offsetof(SsoContext, replyToken) == 24036);
static_assert(offsetof(SsoContext, replyTokenTextLength) == 48036 && offsetof(SsoContext, sealedMessage) == 48040);
static_assert(offsetof(SsoContext, sealedMessageTextLength) == 72040 && offsetof(SsoContext, unsealed) == 72044);
static_assert(offsetof(SsoContext, unsealedLength) == 95980 && offsetof(SsoContext, signature) == 96048);
static_assert(offsetof(SsoContext, signatureRoom) == 96088);

// Loads "Secur32.dll" of the system folder, keeps its dispatch table and GetUserNameExW, and sets
// the signature room to 37. False when a piece is missing (the fields keep what was set so far;
// Sso_ReleaseSecurityInterface frees it).
bool Sso_LoadSecurityInterface(SsoContext* context);
// Deletes the security context and frees the credential when they are open, and frees
// "Secur32.dll"; the handle fields are cleared. Safe to call on any state, and more than once.
void Sso_ReleaseSecurityInterface(SsoContext* context);

// Whether a service or host text may stand in a principal name: not empty, and none of '/', '@',
// '\', blanks or control characters, which would add a component or name another realm.
bool Sso_IsPrincipalPart(const char* text);
// "service/host@DOMAIN" with the DNS domain of the user's name in the NameDnsDomain form
// ("DOMAIN\user"), or "service/host" when that name cannot be had; into `out` of 780 characters.
// False for a service or host that Sso_IsPrincipalPart refuses, or when the name does not fit.
bool Sso_BuildServicePrincipalName(SsoContext* context, const char* service, const char* host, char16_t* out);

// The first leg: the outbound Kerberos credential and a new security context for the service
// principal; the first token and its length land in the context. False on any failure, with
// nothing left open.
bool Sso_StartKerberos(SsoContext* context, const char* service, const char* host);
// The second leg, with the device's reply token and sealed message that the caller copied into
// the context: the reply must complete the context with mutual authentication; the message is
// unsealed and signed. The security context is deleted whatever the outcome.
bool Sso_FinishKerberos(SsoContext* context, const char* service, const char* host);

// The device's answer (the reply buffer of the single sign-on call, `size` bytes: u32 security-
// context id, then the reply token's and the sealed message's Base64 texts in 24000-byte fields)
// copied into the context, each text within its field and NUL-terminated there (a text that
// fills its field whole has no end and is refused). False, with the context unchanged, for a
// reply shorter than its layout or with such a text.
bool Sso_CopyDeviceReply(SsoContext* context, const BYTE* reply, DWORD size);

// Base64 through "Crypt32.dll" of the system folder (loaded and freed for the call). The
// encoder writes the text without line breaks and its NUL; *size is the room in bytes on entry
// and the text's length on success. The decoder takes at most `length` characters of `text`
// (fewer when a NUL comes first), breaks them into the library's 64-character lines and writes
// the bytes; *size is the room on entry and the decoded length on success. Both return 1 on
// success and 0, with the output and *size unchanged, when the library is missing, the text is
// not Base64, or the result does not fit.
DWORD Sso_Base64Encode(const BYTE* data, DWORD length, char* out, DWORD* size);
DWORD Sso_Base64Decode(const char* text, DWORD length, BYTE* out, DWORD* size);
// The text as the decoder hands it to the library: CR LF after every 64 characters, not after the
// last group.
std::string Sso_BreakBase64Lines(const char* text, size_t length);
