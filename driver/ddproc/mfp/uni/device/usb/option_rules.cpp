// The interpreter of the option rules (option_rules.h).
#include "option_rules.h"

#include <win/text.h>

#include <cstring>

namespace {

constexpr const char* kSupportedModels[] = {"TX-63", "TX-52", "TX-41", "TX-63e", "TX-52e", "TX-41e"};

}  // namespace

bool Usb_IsSupportedModel(const UsbStatusList* list) {
  if (!list || list->count == 0) return false;
  for (const char* model : kSupportedModels)
    if (Usb_HasRecord(list, "MODEL", model)) return true;
  return false;
}

const char* Usb_PickOption(const UsbStatusList* list, const char* feature) {
  size_t count = 0;
  const OptionRule* rules = Usb_OptionRules(&count);
  size_t i = 0;
  while (i < count && !win::StrEqualNoCase(rules[i].feature, feature)) ++i;
  // The walk ends at the first row whose name differs from the table's own spelling, so a
  // feature's rows must be consecutive and spelled alike. For an unknown feature i equals count,
  // and the null `found` is never compared.
  for (const char* found = i < count ? rules[i].feature : nullptr; i < count && std::strcmp(rules[i].feature, found) == 0; ++i)
    if (!rules[i].key || Usb_HasRecord(list, rules[i].key, rules[i].value)) return rules[i].item;
  return nullptr;
}
