// PartNameGenerator: unique names for the parts a filter adds to the job, made from the filter's
// stem, a two-letter kind, the time, the tick count and a counter per kind:
// "ZQ<stem>_<kind>_<time>_<ticks>_<counter>.xml". The five counters are shared by every
// generator of the module and start at 1 when the module loads; each filter module has its own.
#pragma once

#include "core/com_bstr.h"

#include <win/bstr.h>
#include <win/hresult.h>

namespace xpsfw {

enum PartKind : int {
  kPartFixedDocument = 0,
  kPartFixedPage = 1,
  kPartPrintTicket = 2,
  kPartResourceDictionary = 3,
  kPartReserved = 4,
};

class PartNameGenerator {
 public:
  // The stem names the filter: "Layout", "Watermark", "Black".
  explicit PartNameGenerator(const char16_t* stem);

  // A new name of the kind in a BSTR the caller owns. E_INVALIDARG for a kind outside 0..4,
  // E_POINTER for a null out, E_OUTOFMEMORY when the BSTR cannot be made (the counter then
  // stays).
  HRESULT MakeName(int kind, BSTR* name);
  // The same with the caller's extension instead of "xml"; E_INVALIDARG for an empty extension.
  HRESULT MakeNameWithExtension(int kind, const char16_t* extension, BSTR* name);

  // The value the kind's counter will give next (for tests); 0 for a kind outside 0..4.
  static int PeekCounter(int kind);

 private:
  HRESULT Make(int kind, const char16_t* format, const char16_t* extension, BSTR* name);

  ComBstr stem_;
};

}  // namespace xpsfw
