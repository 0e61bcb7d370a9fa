// Option values from the USB status: the supported models, the rule table of the 41 features
// and the interpreter that picks a feature's item from a status list.
#pragma once

#include "usb_status_list.h"

#include <win/types.h>

#include <cstddef>

struct OptionRule {
  const char* feature;
  const char* key;  // null: no condition ("otherwise")
  const char* value;
  const char* item;
};

// The option request item of a caller: the feature name in, the item key out.
struct OptionRequestItem {
  char feature[32];
  char item[32];
};
static_assert(sizeof(OptionRequestItem) == 64);

// The rule rows; a feature's rules are consecutive.
const OptionRule* Usb_OptionRules(size_t* count);
// True when the list names a supported model (record "MODEL", value one of the models, exact).
bool Usb_IsSupportedModel(const UsbStatusList* list);
// The item of the feature (looked up without regard to case) for this list: the first rule that
// holds; null for an unknown feature or when none holds.
const char* Usb_PickOption(const UsbStatusList* list, const char* feature);
