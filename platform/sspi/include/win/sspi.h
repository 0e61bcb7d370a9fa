// The security support provider interface (SSPI) as callers use it for Kerberos: credential and
// context handles, token buffers, the dispatch table that InitSecurityInterfaceW returns, the
// request and return flags, the status codes, and GetUserNameExW's name formats.
//
// The library itself (Secur32.dll) is a module of the system folder that callers load at run
// time; they take the table from its InitSecurityInterfaceW and GetUserNameExW by name. Only the
// Kerberos package is offered. The layer behind it is plat/sspi.h.
#pragma once

#include <win/types.h>

#ifndef ERROR_NONE_MAPPED
#define ERROR_NONE_MAPPED 1332L
#endif

using SECURITY_STATUS = LONG;
using SEC_WCHAR = WCHAR;

// A credential or context handle: two opaque words; both zero is no handle.
struct SecHandle {
  ULONG_PTR dwLower;
  ULONG_PTR dwUpper;
};
using PSecHandle = SecHandle*;
using CredHandle = SecHandle;
using PCredHandle = PSecHandle;
using CtxtHandle = SecHandle;
using PCtxtHandle = PSecHandle;

// Expiry times: 100-nanosecond intervals since 1601 in two 32-bit halves (4-byte aligned).
struct SECURITY_INTEGER {
  ULONG LowPart;
  LONG HighPart;
};
using TimeStamp = SECURITY_INTEGER;
using PTimeStamp = TimeStamp*;

struct SecBuffer {
  ULONG cbBuffer;    // bytes of the buffer (in: its room; out: what it holds)
  ULONG BufferType;  // SECBUFFER_*, possibly with SECBUFFER_READONLY
  void* pvBuffer;
};
using PSecBuffer = SecBuffer*;

struct SecBufferDesc {
  ULONG ulVersion;  // SECBUFFER_VERSION
  ULONG cBuffers;
  PSecBuffer pBuffers;
};
using PSecBufferDesc = SecBufferDesc*;

#define SECBUFFER_VERSION 0
#define SECBUFFER_EMPTY 0
#define SECBUFFER_DATA 1
#define SECBUFFER_TOKEN 2
#define SECBUFFER_PADDING 9
#define SECBUFFER_STREAM 10
#define SECBUFFER_ATTRMASK 0xF0000000u
#define SECBUFFER_READONLY 0x80000000u

#define SECURITY_NATIVE_DREP 0x00000010u
#define SECURITY_NETWORK_DREP 0x00000000u

#define SECPKG_CRED_INBOUND 0x00000001u
#define SECPKG_CRED_OUTBOUND 0x00000002u
#define SECPKG_CRED_BOTH 0x00000003u

// Context requirements (InitializeSecurityContextW's fContextReq).
#define ISC_REQ_DELEGATE 0x00000001u
#define ISC_REQ_MUTUAL_AUTH 0x00000002u
#define ISC_REQ_REPLAY_DETECT 0x00000004u
#define ISC_REQ_SEQUENCE_DETECT 0x00000008u
#define ISC_REQ_CONFIDENTIALITY 0x00000010u
#define ISC_REQ_USE_SESSION_KEY 0x00000020u
#define ISC_REQ_ALLOCATE_MEMORY 0x00000100u
#define ISC_REQ_CONNECTION 0x00000800u
#define ISC_REQ_INTEGRITY 0x00010000u

// What the context provides (InitializeSecurityContextW's *pfContextAttr).
#define ISC_RET_DELEGATE 0x00000001u
#define ISC_RET_MUTUAL_AUTH 0x00000002u
#define ISC_RET_REPLAY_DETECT 0x00000004u
#define ISC_RET_SEQUENCE_DETECT 0x00000008u
#define ISC_RET_CONFIDENTIALITY 0x00000010u
#define ISC_RET_USE_SESSION_KEY 0x00000020u
#define ISC_RET_ALLOCATED_MEMORY 0x00000100u
#define ISC_RET_CONNECTION 0x00000800u
#define ISC_RET_INTEGRITY 0x00010000u

// Status codes.
#define SEC_E_OK (static_cast<SECURITY_STATUS>(0x00000000L))
#define SEC_I_CONTINUE_NEEDED (static_cast<SECURITY_STATUS>(0x00090312L))
#define SEC_I_COMPLETE_NEEDED (static_cast<SECURITY_STATUS>(0x00090313L))
#define SEC_E_INSUFFICIENT_MEMORY (static_cast<SECURITY_STATUS>(0x80090300L))
#define SEC_E_INVALID_HANDLE (static_cast<SECURITY_STATUS>(0x80090301L))
#define SEC_E_UNSUPPORTED_FUNCTION (static_cast<SECURITY_STATUS>(0x80090302L))
#define SEC_E_TARGET_UNKNOWN (static_cast<SECURITY_STATUS>(0x80090303L))
#define SEC_E_INTERNAL_ERROR (static_cast<SECURITY_STATUS>(0x80090304L))
#define SEC_E_SECPKG_NOT_FOUND (static_cast<SECURITY_STATUS>(0x80090305L))
#define SEC_E_INVALID_TOKEN (static_cast<SECURITY_STATUS>(0x80090308L))
#define SEC_E_QOP_NOT_SUPPORTED (static_cast<SECURITY_STATUS>(0x8009030AL))
#define SEC_E_LOGON_DENIED (static_cast<SECURITY_STATUS>(0x8009030CL))
#define SEC_E_NO_CREDENTIALS (static_cast<SECURITY_STATUS>(0x8009030EL))
#define SEC_E_MESSAGE_ALTERED (static_cast<SECURITY_STATUS>(0x8009030FL))
#define SEC_E_OUT_OF_SEQUENCE (static_cast<SECURITY_STATUS>(0x80090310L))
#define SEC_E_NO_AUTHENTICATING_AUTHORITY (static_cast<SECURITY_STATUS>(0x80090311L))
#define SEC_E_CONTEXT_EXPIRED (static_cast<SECURITY_STATUS>(0x80090317L))
#define SEC_E_INCOMPLETE_MESSAGE (static_cast<SECURITY_STATUS>(0x80090318L))
#define SEC_E_BUFFER_TOO_SMALL (static_cast<SECURITY_STATUS>(0x80090321L))
#define SEC_E_WRONG_PRINCIPAL (static_cast<SECURITY_STATUS>(0x80090322L))

// Quality of protection that DecryptMessage reports for a message that was signed, not sealed.
#define SECQOP_WRAP_NO_ENCRYPT 0x80000001u

// QueryContextAttributesW.
#define SECPKG_ATTR_SIZES 0
#define SECPKG_ATTR_FLAGS 14
struct SecPkgContext_Flags {
  ULONG Flags;  // ISC_RET_* of the established context
};

// The package name of Kerberos.
#define MICROSOFT_KERBEROS_NAME_W u"Kerberos"

// GetUserNameExW's formats (only NameDnsDomain, "REALM\user", is offered).
enum EXTENDED_NAME_FORMAT {
  NameUnknown = 0,
  NameFullyQualifiedDN = 1,
  NameSamCompatible = 2,
  NameDisplay = 3,
  NameUniqueId = 6,
  NameCanonical = 7,
  NameUserPrincipal = 8,
  NameCanonicalEx = 9,
  NameServicePrincipal = 10,
  NameDnsDomain = 12,
};

using SEC_GET_KEY_FN = void(WINAPI*)(void* arg, void* principal, ULONG keyVersion, void** key, SECURITY_STATUS* status);

using ACQUIRE_CREDENTIALS_HANDLE_FN_W = SECURITY_STATUS(WINAPI*)(SEC_WCHAR* principal, SEC_WCHAR* package,
                                                                 ULONG credentialUse, void* logonId, void* authData,
                                                                 SEC_GET_KEY_FN getKeyFn, void* getKeyArgument,
                                                                 PCredHandle credential, PTimeStamp expiry);
using FREE_CREDENTIALS_HANDLE_FN = SECURITY_STATUS(WINAPI*)(PCredHandle credential);
using INITIALIZE_SECURITY_CONTEXT_FN_W = SECURITY_STATUS(WINAPI*)(PCredHandle credential, PCtxtHandle context,
                                                                  SEC_WCHAR* targetName, ULONG contextReq,
                                                                  ULONG reserved1, ULONG targetDataRep,
                                                                  PSecBufferDesc input, ULONG reserved2,
                                                                  PCtxtHandle newContext, PSecBufferDesc output,
                                                                  ULONG* contextAttr, PTimeStamp expiry);
using DELETE_SECURITY_CONTEXT_FN = SECURITY_STATUS(WINAPI*)(PCtxtHandle context);
using QUERY_CONTEXT_ATTRIBUTES_FN_W = SECURITY_STATUS(WINAPI*)(PCtxtHandle context, ULONG attribute, void* buffer);
using MAKE_SIGNATURE_FN = SECURITY_STATUS(WINAPI*)(PCtxtHandle context, ULONG qop, PSecBufferDesc message,
                                                   ULONG sequenceNumber);
using VERIFY_SIGNATURE_FN = SECURITY_STATUS(WINAPI*)(PCtxtHandle context, PSecBufferDesc message,
                                                     ULONG sequenceNumber, ULONG* qop);
using FREE_CONTEXT_BUFFER_FN = SECURITY_STATUS(WINAPI*)(void* buffer);
using ENCRYPT_MESSAGE_FN = SECURITY_STATUS(WINAPI*)(PCtxtHandle context, ULONG qop, PSecBufferDesc message,
                                                    ULONG sequenceNumber);
using DECRYPT_MESSAGE_FN = SECURITY_STATUS(WINAPI*)(PCtxtHandle context, PSecBufferDesc message,
                                                    ULONG sequenceNumber, ULONG* qop);
// Slots of the table this provider leaves empty (null).
using SSPI_UNOFFERED_FN = void*;

// The dispatch table, in its fixed slot order (version 3). The functions this provider does not
// offer are null.
struct SecurityFunctionTableW {
  ULONG dwVersion;
  SSPI_UNOFFERED_FN EnumerateSecurityPackagesW;
  SSPI_UNOFFERED_FN QueryCredentialsAttributesW;
  ACQUIRE_CREDENTIALS_HANDLE_FN_W AcquireCredentialsHandleW;
  FREE_CREDENTIALS_HANDLE_FN FreeCredentialsHandle;
  void* Reserved2;
  INITIALIZE_SECURITY_CONTEXT_FN_W InitializeSecurityContextW;
  SSPI_UNOFFERED_FN AcceptSecurityContext;
  SSPI_UNOFFERED_FN CompleteAuthToken;
  DELETE_SECURITY_CONTEXT_FN DeleteSecurityContext;
  SSPI_UNOFFERED_FN ApplyControlToken;
  QUERY_CONTEXT_ATTRIBUTES_FN_W QueryContextAttributesW;
  SSPI_UNOFFERED_FN ImpersonateSecurityContext;
  SSPI_UNOFFERED_FN RevertSecurityContext;
  MAKE_SIGNATURE_FN MakeSignature;
  VERIFY_SIGNATURE_FN VerifySignature;
  FREE_CONTEXT_BUFFER_FN FreeContextBuffer;
  SSPI_UNOFFERED_FN QuerySecurityPackageInfoW;
  void* Reserved3;
  void* Reserved4;
  SSPI_UNOFFERED_FN ExportSecurityContext;
  SSPI_UNOFFERED_FN ImportSecurityContextW;
  SSPI_UNOFFERED_FN AddCredentialsW;
  void* Reserved8;
  SSPI_UNOFFERED_FN QuerySecurityContextToken;
  ENCRYPT_MESSAGE_FN EncryptMessage;
  DECRYPT_MESSAGE_FN DecryptMessage;
  SSPI_UNOFFERED_FN SetContextAttributesW;
  SSPI_UNOFFERED_FN SetCredentialsAttributesW;
};
using PSecurityFunctionTableW = SecurityFunctionTableW*;

#define SECURITY_SUPPORT_PROVIDER_INTERFACE_VERSION_3 3

static_assert(sizeof(SecHandle) == 8 && sizeof(TimeStamp) == 8 && sizeof(SecBuffer) == 12 &&
              sizeof(SecBufferDesc) == 12);
static_assert(offsetof(SecurityFunctionTableW, InitializeSecurityContextW) == 24 &&
              offsetof(SecurityFunctionTableW, DeleteSecurityContext) == 36 &&
              offsetof(SecurityFunctionTableW, MakeSignature) == 56 &&
              offsetof(SecurityFunctionTableW, FreeContextBuffer) == 64 &&
              offsetof(SecurityFunctionTableW, DecryptMessage) == 104 &&
              sizeof(SecurityFunctionTableW) == 116);

// The two exports of Secur32.dll as callers resolve them.
using INIT_SECURITY_INTERFACE_W = PSecurityFunctionTableW(WINAPI*)();
using GetUserNameExWFn = BOOLEAN(WINAPI*)(EXTENDED_NAME_FORMAT format, LPWSTR name, ULONG* size);
