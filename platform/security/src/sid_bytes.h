// Binary SIDs of the layer's users and their text form, shared by the token and account code.
#pragma once

#include <win/security.h>

#include <string>
#include <vector>

namespace plat::detail {

// The binary SID of a Unix user (revision 1, authority 5, sub-authorities 21, the machine's three
// fixed domain numbers and the uid).
std::vector<BYTE> SidOfUid(uint32_t uid);
// The text of a valid binary SID.
std::u16string SidText(const SID* sid);

}  // namespace plat::detail
