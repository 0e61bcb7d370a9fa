// Settings of the platform layer: root folders, the system folder, the ANSI code page, the
// Windows version, the user identity and the like. Each comes from an environment variable
// (VLDR_<NAME>) with a default; tests override them through plat/testing.h.
#pragma once

#include <win/types.h>

#include <optional>
#include <string>

namespace plat {
// The setting's value: a test override, else the environment variable VLDR_<name>, else none.
PLATAPI std::optional<std::string> Setting(const std::string& name);
PLATAPI std::string SettingOr(const std::string& name, const std::string& fallback);
// The layer's root folder (setting ROOT; default $XDG_STATE_HOME/vldr or ~/.local/state/vldr).
PLATAPI std::string RootFolder();
}  // namespace plat
