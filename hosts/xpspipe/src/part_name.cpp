// OPC part-name comparison and reference resolution.
#include "part_name.h"

#include <vector>

namespace xpspipe {
namespace {

// Gives 0 to 15, or -1 for other characters, which lets PartNameKey keep a malformed escape as
// plain text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Decodes in a single pass and lowers the result: "/A%42" becomes "/ab", while "%2541" becomes
// "%41" and is not decoded again.
std::string PartNameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '%' && i + 2 < name.size()) {
      int hi = HexValue(name[i + 1]), lo = HexValue(name[i + 2]);
      if (hi >= 0 && lo >= 0) {
        c = static_cast<char>(hi * 16 + lo);
        i += 2;
      }
    }
    key.push_back(LowerAscii(c));
  }
  return key;
}

bool IsPackageRecordName(std::string_view name) {
  // Working on the key catches escaped spellings too, such as "/%5Frels/".
  std::string key = PartNameKey(name);
  return key == "/[content_types].xml" || key.rfind("/_rels/", 0) == 0 || key.find("/_rels/") != std::string::npos;
}

bool IsValidPartName(std::string_view name) {
  if (name.size() < 2 || name[0] != '/' || name.back() == '/') return false;
  size_t start = 1;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view seg = name.substr(start, end - start);
    // This also rejects "." and "..", since both end in a dot. An empty segment means two slashes
    // in a row.
    if (seg.empty() || seg.back() == '.') return false;
    for (char c : seg) {
      // char may be signed. Without the cast, bytes from 0x80 up, as in UTF-8 names, would count
      // as control characters.
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F || c == '\\' || c == '?' || c == '#') return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ResolvePartReference(std::string_view base, std::string_view ref) {
  size_t hash = ref.find('#');
  if (hash != std::string_view::npos) ref = ref.substr(0, hash);
  if (ref.empty()) return std::nullopt;
  size_t colon = ref.find(':');
  // A colon marks a scheme only before the first slash: "mailto:x" is refused, "a/b:c" is a path.
  // Without a slash, find gives npos, which is greater than the colon's position.
  if (colon != std::string_view::npos && ref.find('/') > colon) return std::nullopt;  // a scheme
  std::string path;
  if (ref[0] == '/') {
    path = std::string(ref);
  } else {
    // For base "/a/b.x" and ref "../c.y" the path is "/a/../c.y", which the loop below reduces to
    // "/c.y".
    size_t slash = base.rfind('/');
    path = std::string(base.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    if (path.empty()) path = "/";
    path += ref;
  }
  std::vector<std::string> segments;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (seg != "." && !seg.empty()) {
      segments.push_back(std::move(seg));
    }
    start = end + 1;
  }
  if (segments.empty() || path.back() == '/') return std::nullopt;
  std::string out;
  for (const auto& s : segments) out += "/" + s;
  return out;
}

std::string RelationshipsPartName(std::string_view part) {
  // Without a slash, npos + 1 wraps to 0, so dir is empty and file is the whole name.
  size_t slash = part.rfind('/');
  std::string_view dir = part.substr(0, slash + 1), file = part.substr(slash + 1);
  return std::string(dir) + "_rels/" + std::string(file) + ".rels";
}

// The result points into the text behind name and must not outlive it. A dot in a folder does not
// count: "/a.b/c" has no extension.
std::string_view PartExtension(std::string_view name) {
  size_t slash = name.rfind('/');
  std::string_view file = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
}

}  // namespace xpspipe
