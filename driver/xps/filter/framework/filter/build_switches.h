// The framework's compile-time switches. They are fixed for every filter module and decide which
// scaling, booklet and front-side branches of the layout filter exist; code tests them with
// `if constexpr`, so a branch that a switch rules out is not compiled in.
#pragma once

namespace xpsfw {

inline constexpr int BuildSwitchA = 1;
inline constexpr int BuildSwitchB = 0;
// B set and A not set.
inline constexpr int BuildSwitchBOnly = (BuildSwitchB && !BuildSwitchA) ? 1 : 0;
// Neither A nor B set.
inline constexpr int BuildSwitchNeither = (!BuildSwitchA && !BuildSwitchB) ? 1 : 0;
inline constexpr int BuildSwitchC = 2;
inline constexpr int BuildModeSelector = 0;

static_assert(BuildSwitchBOnly == 0 && BuildSwitchNeither == 0);

}  // namespace xpsfw
