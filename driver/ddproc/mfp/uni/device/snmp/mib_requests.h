// The single requests under the MIB exports: one GetRequest of an identifier text (plus a
// suffix) through the SNMP slots, read as a number or a text, or matched against a test of the
// request tables. Each frees every binding it built, whatever the answer.
#pragma once

#include "mib_tables.h"

#include <win/snmp.h>
#include <win/types.h>

// A one-binding list of the text's identifier with a NULL value, through the slots; false when the
// text is not an identifier or memory runs out (nothing is left allocated).
bool Mib_TextToBinding(const char* text, SnmpVarBindList* list);

// The answer of one GetRequest of `oid` + `suffix` (at most 255 characters together). `ok` is
// false when the request failed (the manager's last error stays); then nothing else is set.
struct MibAnswer {
  bool ok;
  LONG status;
  LONG index;
  SnmpValue value;  // owned by the binding list; valid until Mib_Release
  SnmpVarBindList list;
};
MibAnswer Mib_Request(void* session, const char* oid, const char* suffix);
void Mib_Release(MibAnswer* answer);

// A number: false for a failed request, an error status or a value that is not a number.
bool Mib_GetNumber(void* session, const char* oid, const char* suffix, LONG* number);
// The same, telling a failed request (false) from an answer that is no number (true with
// *isNumber false, *number 0).
bool Mib_AskNumber(void* session, const char* oid, const char* suffix, bool* isNumber, LONG* number);
// A text into `buffer` (`size` bytes, at most size - 1 copied, always terminated); an answer that
// is no byte string (noSuchName among them) leaves the buffer zero-filled and still succeeds.
// False only for a failed request.
bool Mib_GetText(void* session, const char* oid, const char* suffix, char* buffer, UINT size);
// Whether an answer matches a test kind and its expected text.
bool Mib_MatchValue(const MibAnswer& answer, DWORD test, const char* expected);

// Opens a session to the agent for the MIB requests (2000 ms, 3 retries) and closes it when it
// goes out of scope.
class MibSession {
 public:
  MibSession(char* agent, char* community);
  ~MibSession();
  MibSession(const MibSession&) = delete;
  MibSession& operator=(const MibSession&) = delete;
  void* get() const { return session_; }
  explicit operator bool() const { return session_ != nullptr; }

 private:
  void* session_;
};
