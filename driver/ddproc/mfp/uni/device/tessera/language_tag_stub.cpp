// Stub of the user-interface language tag: until the communication context of the back ends
// supplies the tag, it is the empty text, for which the language code is empty too.
#include "tessera/tessera_language.h"

const char16_t* Tsra_GetLanguageTag() { return u""; }
