// The calls every dialog's start makes into the user-interface module stand-in, in order, as the
// stand-in records them (name and arguments in decimal).
#pragma once

#include "display_strings.h"

#include <win/types.h>

#include <string>
#include <vector>

namespace dialog_test {

inline std::string N(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

inline std::vector<std::string> StartCalls(HWND d, DisplayTable table, DWORD commonHint, const void* hintWindow,
                                           const void* context, DWORD hintId) {
  return {
      "ReplaceDlgDispStringCmnItem " + N(d) + " " + N(Mdl_DisplayTable(DisplayTable::Common)) + " " +
          std::to_string(commonHint) + " " + N(context),
      "ReplaceDlgDispString " + N(d) + " " + N(Mdl_DisplayTable(table)),
      "CreateToolWnd " + N(d),
      "StoreStopIconRectExp " + N(d),
      "DoConstraints 0 " + N(d) + " " + N(hintWindow) + " 0 -1 0",
      "DispHintControl " + N(d) + " " + N(context) + " " + std::to_string(hintId),
  };
}

}  // namespace dialog_test
