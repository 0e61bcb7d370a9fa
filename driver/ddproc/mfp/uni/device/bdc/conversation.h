// A conversation with the Bdc library of VLDRPROC's own folder, held for one request and closed
// when the holder goes out of scope.
#pragma once

#include "bdc/bdc_session.h"

#include <win/types.h>

constexpr const char16_t* kBdcLibraryName = u"VLDRBDCL.DLL";

// Opens a conversation through the library of VLDRPROC's own folder; null when it cannot.
BdcSession* Bdc_OpenOwnSession(const char* address, const char* community);

class Conversation {
 public:
  Conversation(const char* address, const char* community) : session_(Bdc_OpenOwnSession(address, community)) {}
  ~Conversation() { Bdc_CloseSession(session_); }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  BdcSession* get() const { return session_; }

 private:
  BdcSession* session_;
};
