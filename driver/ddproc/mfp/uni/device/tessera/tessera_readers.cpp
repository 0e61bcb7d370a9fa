// Codes of the authentication place and the account-track mode, read from a session's capability
// record without a library call. A text matches only as a whole, its terminator included.
#include "tessera/tessera_session.h"

#include <cstring>

namespace {

struct TextCode {
  const char* text;
  DWORD code;
};

constexpr TextCode kPlaces[] = {{"None", 1},         {"Server", 2},          {"Device", 3},
                                {"MiddleServer", 4}, {"DeviceAndServer", 5}, {"DeviceAndExtServer", 6}};
constexpr TextCode kAccountTracks[] = {{"None", 1},
                                       {"AccountPassword", 2},
                                       {"Password", 3},
                                       {"OnWithUserAuthentication", 4},
                                       {"UserSelection", 5}};

template <size_t N>
DWORD CodeOf(const BYTE* field, const TextCode (&table)[N]) {
  for (const TextCode& row : table) {
    size_t length = std::strlen(row.text);
    if (length < kTsraAuthTextBytes && std::memcmp(field, row.text, length + 1) == 0) return row.code;
  }
  return 0;
}

}  // namespace

DWORD Tsra_GetAuthPlaceCode(const TsraSession* s) {
  return s ? CodeOf(s->authCapability + kTsraAuthPlace, kPlaces) : 0;
}

DWORD Tsra_GetAccountTrackCode(const TsraSession* s) {
  return s ? CodeOf(s->authCapability + kTsraAuthAccountTrack, kAccountTracks) : 0;
}
