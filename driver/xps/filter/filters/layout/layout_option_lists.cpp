// The option lists of the layout filter's ticket features (see layout_option_lists.h).
#include "layout_option_lists.h"

namespace xpslayout {
namespace {

// Translates between the option texts of ticket features and the numbers that stand for them. A
// number is nothing more than the text's position in its array, counted from 0, so the order of
// the entries is part of the contract: an entry inserted in the middle renumbers those after it.
// Find goes from text to number and At from number to text, both over the texts of one OptionList,
// so a number has meaning only together with the list it came from.
const char16_t* const kTrays[] = {u"AutoSelect", u"Manual", u"TRAY1", u"TRAY2", u"TRAY3", u"TRAY4", u"TRAY5",
                                  u"TRAY6", u"TRAY7", u"TRAY8", u"TRAY9", u"PITRAY1", u"PITRAY2"};
const char16_t* const kOutputTrays[] = {u"Auto", u"MainTray", u"SubTray", u"Bin1", u"Bin2", u"Bin3",
                                        u"Bin4", u"Bin5", u"Bin6", u"Bin7", u"Bin8", u"Bin9",
                                        u"Bin10", u"Bin11", u"Bin12", u"Bin13"};
const char16_t* const kMediaTypes[] = {u"Any", u"Plain", u"Recycled", u"Thick1", u"Thick2",
                                       u"Label", u"Transparency", u"Envelope", u"Postcard", u"Letterhead",
                                       u"Gloss", u"Special", u"SingleSidedOnly", u"Preprinted", u"Prepunched"};
// Numbers differ from those of kBookletBindings: "Left" is 1 here, after "Auto", but 0 there.
const char16_t* const kBindings[] = {u"Auto", u"Left", u"Right", u"Top", u"Bottom",
                                     u"LongedgeLeft", u"LongedgeRight", u"LongedgeTop", u"LongedgeBottom",
                                     u"ShortedgeLeft", u"ShortedgeRight", u"ShortedgeTop", u"ShortedgeBottom"};
const char16_t* const kNupTypes[] = {u"2in1", u"4in1", u"6in1", u"9in1", u"16in1",
                                     u"Poster22", u"Poster33", u"Poster44", u"Booklet"};
const char16_t* const kNupOrders[] = {u"LeftToRight", u"RightToLeft", u"TopToBottom", u"BottomToTop",
                                      u"UpperLeft_Rows", u"UpperLeft_Columns", u"UpperRight_Rows",
                                      u"UpperRight_Columns"};
const char16_t* const kDuplexTypes[] = {u"Simplex", u"Duplex", u"Booklet", u"BookletNoreduction"};
const char16_t* const kBookletBindings[] = {u"Left", u"Right", u"Top", u"Bottom"};
const char16_t* const kBorderTypes[] = {u"Frame", u"Line"};
// The order makes the index usable as a truth value: "OFF" is 0 and "ON" is 1.
const char16_t* const kOnOff[] = {u"OFF", u"ON"};
const char16_t* const kBindShiftModes[] = {u"Auto", u"Parallel"};
const char16_t* const kCoverModes[] = {u"Blank", u"PrintSimplex", u"PrintDuplex"};
const char16_t* const kCombinationTypes[] = {u"2In1", u"2Repeat", u"2RepeatRL", u"2RepeatRR",
                                             u"2RepeatRU", u"2RepeatRD", u"4Repeat"};
// Not interchangeable with kCoverModes, although texts recur: "PrintDuplex" is 3 here and 2 there,
// "Blank" is 2 here and 0 there.
const char16_t* const kPerPageModes[] = {u"BlankFront", u"PrintSimplex", u"Blank", u"PrintDuplex", u"Print"};
const char16_t* const kPerPageTabs[] = {u"Index1", u"Index2"};

}  // namespace

// The arrays share one element type, so pairing an object with the wrong array would still compile
// and silently change its numbers.
const OptionList kTrayOptions{kTrays};
const OptionList kOutputTrayOptions{kOutputTrays};
const OptionList kMediaTypeOptions{kMediaTypes};
const OptionList kBindingOptions{kBindings};
const OptionList kNupTypeOptions{kNupTypes};
const OptionList kNupOrderOptions{kNupOrders};
const OptionList kDuplexTypeOptions{kDuplexTypes};
const OptionList kBookletBindingOptions{kBookletBindings};
const OptionList kBorderTypeOptions{kBorderTypes};
const OptionList kOnOffOptions{kOnOff};
const OptionList kBindShiftModeOptions{kBindShiftModes};
const OptionList kCoverModeOptions{kCoverModes};
const OptionList kCombinationTypeOptions{kCombinationTypes};
const OptionList kPerPageModeOptions{kPerPageModes};
const OptionList kPerPageTabOptions{kPerPageTabs};

// On a miss *index is left unwritten, so a caller must check the result or set a default first.
// With kDuplexTypeOptions, "Booklet" fails to match at 0 and 1 and yields 2.
HRESULT OptionList::Find(const xpsfw::ComBstr& option, LONG* index) const {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (option.Equals(texts[i])) {
      *index = static_cast<LONG>(i);
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

// The sign is tested before the cast to the unsigned size_t. For kOnOffOptions, with two texts, 1
// gives "ON", while -1 and 2 give nullptr, which callers must expect.
const char16_t* OptionList::At(LONG index) const {
  return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[index] : nullptr;
}

}  // namespace xpslayout
