// The hives of this machine and where they live: the machine hive and one hive per user, each
// a database under the layer's root folder, opened once per process and shared by all handles.
#pragma once

#include "hive_store.h"

#include <memory>
#include <string>
#include <vector>

namespace plat::reg {

std::shared_ptr<HiveStore> MachineHive(LONG* rc);
// The hive of a user by SID text. A hive that does not exist yet is made when create is set or
// when it is the process user's own; otherwise ERROR_FILE_NOT_FOUND.
std::shared_ptr<HiveStore> UserHive(const std::u16string& sid, bool create, LONG* rc);
// SID texts of the users that have a hive (the process user's always among them), in order.
std::vector<std::u16string> UserHiveNames();
// The process user's SID text (the owner of HKEY_CURRENT_USER).
std::u16string OwnSid();

}  // namespace plat::reg
