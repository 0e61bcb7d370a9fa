// The login request that Tsra_Login hands to TSRALogin: the login kind, the user's name and
// password, two words and a half-word the back ends pass through, and a text (empty). The request
// holds a password, so its holder wipes it when it goes out of scope.
#pragma once

#include "secret_wipe.h"

#include <win/types.h>

#include <cstddef>

constexpr DWORD kTsraLoginTextBytes = 128;

struct TsraLoginRequest {
  DWORD kind;  // 0 for user kind 1, else 2
  char userName[kTsraLoginTextBytes];
  char password[kTsraLoginTextBytes];
  DWORD value1;
  DWORD value2;
  WORD value3;
  WORD reserved;
  char text[kTsraLoginTextBytes];
};
static_assert(sizeof(TsraLoginRequest) == 400);
static_assert(offsetof(TsraLoginRequest, userName) == 4);
static_assert(offsetof(TsraLoginRequest, password) == 132);
static_assert(offsetof(TsraLoginRequest, value1) == 260);
static_assert(offsetof(TsraLoginRequest, value2) == 264);
static_assert(offsetof(TsraLoginRequest, value3) == 268);
static_assert(offsetof(TsraLoginRequest, text) == 272);

// A zeroed request that is wiped when it goes out of scope.
class WipedLoginRequest {
 public:
  WipedLoginRequest() = default;
  ~WipedLoginRequest() { device::SecureWipe(&request_, sizeof request_); }
  WipedLoginRequest(const WipedLoginRequest&) = delete;
  WipedLoginRequest& operator=(const WipedLoginRequest&) = delete;
  TsraLoginRequest* get() { return &request_; }

 private:
  TsraLoginRequest request_ = {};
};
