// Texts the device services look up: the language tag of a LANGID, and the case-insensitive
// comparison of model-data keys.
#pragma once

#include <win/types.h>

// The tag of a LANGID, matched on the whole value (a primary-language row matches only a LANGID
// equal to it); null when the table has none.
const char16_t* Lang_TagFromLangId(WORD langId);
// 0 when the texts are equal without regard to case over the longer of the two lengths (so a
// prefix never matches); non-zero otherwise, also when either is null and the other is not.
int Str_EqualNoCase(const char* a, const char* b);
