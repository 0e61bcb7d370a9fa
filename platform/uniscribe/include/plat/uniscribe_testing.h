// Test control of the shaping layer: makes shaping of a complex-script item answer
// USP_E_SCRIPT_NOT_IN_FONT, as the system's shaper does for a font without that script, so that
// the callers' retry with the undefined script runs.
#pragma once

#include <win/usp10.h>

namespace plat::uniscribe::testing {
// The next `times` shapings of an item whose script is not the undefined one fail so (0: none).
PLATAPI void FailScriptNotInFont(unsigned times);
}  // namespace plat::uniscribe::testing
