// The host of a URL, as the WSD device entries give their location: the internet library's URL
// cracker from the system folder (with decoding), or, without it, the library's own reading of
// the URL.
#pragma once

#include <win/types.h>

// The host of `url` into `buffer` (at most size - 1 characters and a terminator); false when the
// URL gives none.
bool HostFromUrl(const char16_t* url, char16_t* buffer, DWORD size);
