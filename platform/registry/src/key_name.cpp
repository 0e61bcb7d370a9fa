// Key paths and names.
#include "key_name.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/text.h>

namespace plat::reg {

std::u16string Fold(const std::u16string& name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    // The two holes are 0x00D7, the multiplication sign, and 0x03A2, which is no letter. In these
    // ranges the lower case form lies 0x20 higher, so u'A' (0x41) becomes 0x61.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
        (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F))
      c = static_cast<char16_t>(c + 0x20);
    else if (c >= 0x0400 && c <= 0x040F)
      c = static_cast<char16_t>(c + 0x50);
  }
  return out;
}

LONG SplitPath(LPCWSTR path, std::vector<std::u16string>* parts) {
  parts->clear();
  if (!path || !*path) return ERROR_SUCCESS;
  // Counting stops one past the limit, which is enough to know a path is too long without reading
  // on to its terminator.
  const size_t len = win::StrLenBounded(path, kMaxPathLen + 1);
  if (len > kMaxPathLen) return ERROR_INVALID_PARAMETER;
  if (path[0] == u'\\') return ERROR_BAD_PATHNAME;
  std::u16string_view rest(path, len);
  // Only one trailing backslash is dropped; with two, an empty last part remains and is refused
  // below. The path cannot be a lone backslash here, because a leading one was refused just above.
  if (rest.back() == u'\\') rest.remove_suffix(1);
  while (true) {
    size_t cut = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, cut);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    if (part.size() > kMaxKeyNameLen || parts->size() >= kMaxDepth) return ERROR_INVALID_PARAMETER;
    parts->emplace_back(part);
    if (cut == std::u16string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return ERROR_SUCCESS;
}

bool ValueName(LPCWSTR name, std::u16string* out) {
  out->clear();
  if (!name) return true;
  const size_t len = win::StrLenBounded(name, kMaxValueNameLen + 1);
  if (len > kMaxValueNameLen) return false;
  out->assign(name, len);
  return true;
}

}  // namespace plat::reg
