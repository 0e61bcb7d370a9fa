// The hive table. Hive files are named by the layer's root folder at the time of the call, so a
// test that points the root elsewhere gets a fresh set of hives.
#include "hives.h"

#include <plat/identity.h>
#include <plat/registry.h>
#include <plat/settings.h>
#include <win/error.h>
#include <win/text.h>

#include <algorithm>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace plat::reg {
namespace {

std::mutex g_lock;
std::map<std::string, std::shared_ptr<HiveStore>>& Cache() {
  static std::map<std::string, std::shared_ptr<HiveStore>>& m = *new std::map<std::string, std::shared_ptr<HiveStore>>();
  return m;
}

std::string UsersFolder() { return RootFolder() + "/registry/users"; }

// The open store of a hive file. Stores of other root folders are let go (handles that still
// use one keep it alive), and so is a store whose file was removed or replaced.
std::shared_ptr<HiveStore> Get(const std::string& path, LONG* rc) {
  std::lock_guard<std::mutex> g(g_lock);
  const std::string hives = RootFolder() + "/registry/";
  for (auto it = Cache().begin(); it != Cache().end();)
    it = it->first.compare(0, hives.size(), hives) == 0 ? std::next(it) : Cache().erase(it);
  auto it = Cache().find(path);
  if (it != Cache().end() && it->second->StillTheFile()) {
    *rc = ERROR_SUCCESS;
    return it->second;
  }
  auto store = HiveStore::Open(path, rc);
  if (store) Cache()[path] = store;
  return store;
}

std::u16string Canonical(std::u16string sid) {
  if (!sid.empty() && sid[0] == u's') sid[0] = u'S';
  return sid;
}

}  // namespace

std::u16string OwnSid() { return SidTextOfUid(ProcessUser().uid); }

std::shared_ptr<HiveStore> MachineHive(LONG* rc) { return Get(MachineHivePath(), rc); }

std::shared_ptr<HiveStore> UserHive(const std::u16string& sid, bool create, LONG* rc) {
  const std::u16string name = Canonical(sid);
  if (!IsSidText(name)) {
    *rc = create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  const std::string path = UserHivePath(name);
  struct stat st{};
  if (!create && name != OwnSid() && ::stat(path.c_str(), &st) != 0) {
    *rc = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  return Get(path, rc);
}

std::vector<std::u16string> UserHiveNames() {
  std::vector<std::u16string> names{OwnSid()};
  if (DIR* d = ::opendir(UsersFolder().c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string file = e->d_name;
      if (file.size() < 4 || file.compare(file.size() - 3, 3, ".db") != 0) continue;
      std::u16string sid = win::Utf8ToUtf16(file.substr(0, file.size() - 3));
      if (IsSidText(sid) && std::find(names.begin(), names.end(), sid) == names.end())
        names.push_back(sid);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plat::reg

namespace plat {
std::string MachineHivePath() { return RootFolder() + "/registry/machine.db"; }
std::string UserHivePath(const std::u16string& sidText) {
  if (!IsSidText(sidText)) return {};
  return RootFolder() + "/registry/users/" + win::Utf16ToUtf8(sidText) + ".db";
}
}  // namespace plat
