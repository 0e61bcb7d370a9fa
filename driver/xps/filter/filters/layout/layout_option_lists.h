// The option texts of the layout filter's ticket features, in index order: the value a reader
// stores is the option's position in its list. OptionList::Find looks an option up by exact,
// whole-text comparison.
#pragma once

#include "core/com_bstr.h"

#include <win/hresult.h>
#include <win/types.h>

#include <cstddef>
#include <span>

namespace xpslayout {

struct OptionList {
  std::span<const char16_t* const> texts;

  // S_OK with the index, E_INVALIDARG for an option outside the list (*index unchanged).
  HRESULT Find(const xpsfw::ComBstr& option, LONG* index) const;
  // The text of an index, null outside the list.
  const char16_t* At(LONG index) const;
  LONG Size() const { return static_cast<LONG>(texts.size()); }
};

// Trays of PageZQdmInputTray and of the cover trays (13).
extern const OptionList kTrayOptions;
// PageZQdmOutputTray (16).
extern const OptionList kOutputTrayOptions;
// PageZQdmMediaType, and the media names of PageMediaType (15).
extern const OptionList kMediaTypeOptions;
// PageZQdmBindingForFilter and PageZQdmBinding (13).
extern const OptionList kBindingOptions;
extern const OptionList kNupTypeOptions;
extern const OptionList kNupOrderOptions;
extern const OptionList kDuplexTypeOptions;
extern const OptionList kBookletBindingOptions;
extern const OptionList kBorderTypeOptions;
extern const OptionList kOnOffOptions;  // "OFF" 0, "ON" 1
extern const OptionList kBindShiftModeOptions;
extern const OptionList kCoverModeOptions;
extern const OptionList kCombinationTypeOptions;
extern const OptionList kPerPageModeOptions;
extern const OptionList kPerPageTabOptions;

}  // namespace xpslayout
