// What the tool says when a call fails: the Win32 code in words, and for a registry store that
// cannot be used, the reason the store gave.
#pragma once

#include <win/types.h>

#include <string>

namespace vldrprn {

std::string Describe(DWORD code);
// Prints "vldrprn: <what>: <description> (error N)" to standard error; returns the exit code 1.
int Fail(const std::string& what, DWORD code);
// Prints a usage complaint to standard error; returns the exit code 2.
int Usage(const std::string& why);

}  // namespace vldrprn
