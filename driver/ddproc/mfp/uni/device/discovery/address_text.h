// The rules every source of the printer-address discovery shares: how an address reaches the
// caller's ANSI buffer, how a host is taken out of a URL's authority, and bounded reads of the
// registry texts the sources look at.
#pragma once

#include <win/registry.h>
#include <win/types.h>

#include <string>
#include <string_view>

// The buffer rule of the address sources: `text` in the system code page (CP_ACP). When the
// converted length (terminator included) exceeds `size` or the buffer is null, that length goes
// to *needed (when given) with last error ERROR_INSUFFICIENT_BUFFER, and the address still
// counts as found; otherwise the text is written and its length stored. An empty text, or one
// that has no form in the code page, is no address (false).
bool Addr_StoreAnsi(std::u16string_view text, char* buffer, DWORD size, DWORD* needed);

// The host of a URL authority ("user:pw@host:port", "[v6]:port"): user information up to the
// last "@" dropped, cut at the first ":" outside square brackets, one pair of brackets stripped.
std::u16string Addr_HostOfAuthority(std::u16string_view authority);

// A REG_SZ (or REG_EXPAND_SZ) value of at most maxBytes bytes as text, cut at its first NUL;
// false when it is missing, of another type or longer.
bool Addr_ReadRegText(HKEY key, const char16_t* name, DWORD maxBytes, std::u16string* text);
// The same from the key at `path` under HKEY_LOCAL_MACHINE (opened with `access`).
bool Addr_ReadMachineText(const std::u16string& path, const char16_t* name, DWORD maxBytes, REGSAM access,
                          std::u16string* text);
