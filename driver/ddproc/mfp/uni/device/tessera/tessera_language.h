// The language code the Tessera library is asked in: the user-interface language tag spelled as
// the device expects it.
#pragma once

#include <win/types.h>

// The user-interface language tag (a wide text, valid until the next call).
const char16_t* Tsra_GetLanguageTag();
// The code for the current tag into `buffer` (`size` bytes, zeroed first, at most size - 1
// characters copied).
void Tsra_GetLanguageCode(char* buffer, DWORD size);
// The code for a given tag: "ZH-TW" and "ZH-CN" give "Zh_Tw" and "Zh_Cn"; a tag equal, without
// regard to case, to an entry of the language table gives that entry's spelling; any other tag is
// passed on unchanged.
void Tsra_LanguageCodeFor(const char16_t* tag, char* buffer, DWORD size);
