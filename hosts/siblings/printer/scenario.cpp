// The scenario reader: one pass over the lines, each a comment, a blank, a section header or a
// row of fields. Texts are read with their escapes resolved, so a stand-in sees the exact bytes.
#include "scenario.h"

#include <charconv>
#include <fstream>
#include <sstream>

#ifndef VLDR_SNMP_ENTERPRISE
#error "VLDR_SNMP_ENTERPRISE is set by the build (cmake/Vldr.cmake)"
#endif

namespace printer {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one line into sections; false with `what` set on a syntax error.
class LineReader {
 public:
  LineReader(std::string_view line, int number) : s_(line), line_(number) {}

  bool Read(std::vector<Section>& sections, std::string* what) {
    SkipSpace();
    if (AtEnd()) return true;
    if (s_[at_] == '[') return ReadHeader(sections, what);
    std::string word = ReadName();
    if (word != "row") return Fail(what, word.empty() ? "expected a section or a row" : "unknown line kind \"" + word + "\"");
    if (sections.empty()) return Fail(what, "row before the first section");
    Row row;
    row.line = line_;
    for (;;) {
      SkipSpace();
      if (AtEnd()) break;
      Field field;
      field.name = ReadName();
      if (field.name.empty()) return Fail(what, "expected a field name");
      if (at_ >= s_.size() || s_[at_] != '=') return Fail(what, "field \"" + field.name + "\" has no '='");
      ++at_;
      if (!ReadValue(&field.value, what)) return false;
      if (row.Find(field.name)) return Fail(what, "field \"" + field.name + "\" given twice");
      row.fields.push_back(std::move(field));
    }
    sections.back().rows.push_back(std::move(row));
    return true;
  }

 private:
  bool AtEnd() const { return at_ >= s_.size() || s_[at_] == '#'; }
  void SkipSpace() {
    while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
  }
  static bool Fail(std::string* what, std::string text) {
    *what = std::move(text);
    return false;
  }
  std::string ReadName() {
    size_t start = at_;
    while (at_ < s_.size() && IsNameChar(s_[at_])) ++at_;
    return std::string(s_.substr(start, at_ - start));
  }

  bool ReadHeader(std::vector<Section>& sections, std::string* what) {
    ++at_;
    Section section;
    section.line = line_;
    section.name = ReadName();
    if (section.name.empty() || at_ >= s_.size() || s_[at_] != ']') return Fail(what, "malformed section header");
    ++at_;
    SkipSpace();
    if (!AtEnd()) return Fail(what, "text after the section header");
    sections.push_back(std::move(section));
    return true;
  }

  bool ReadValue(std::string* out, std::string* what) {
    if (at_ < s_.size() && s_[at_] == '"') return ReadQuoted(out, what);
    size_t start = at_;
    while (at_ < s_.size() && !IsSpace(s_[at_]) && s_[at_] != '#' && s_[at_] != '"') ++at_;
    if (at_ < s_.size() && s_[at_] == '"') return Fail(what, "quote inside a bare value");
    *out = std::string(s_.substr(start, at_ - start));
    return true;
  }

  bool ReadQuoted(std::string* out, std::string* what) {
    ++at_;
    for (;;) {
      if (at_ >= s_.size()) return Fail(what, "unterminated text");
      char c = s_[at_++];
      if (c == '"') break;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (at_ >= s_.size()) return Fail(what, "unterminated text");
      char e = s_[at_++];
      switch (e) {
        case '\\': out->push_back('\\'); break;
        case '"': out->push_back('"'); break;
        case 'n': out->push_back('\n'); break;
        case 't': out->push_back('\t'); break;
        case '0': out->push_back('\0'); break;
        case 'x': {
          int hi = at_ < s_.size() ? HexDigit(s_[at_]) : -1;
          int lo = at_ + 1 < s_.size() ? HexDigit(s_[at_ + 1]) : -1;
          if (hi < 0 || lo < 0) return Fail(what, "\\x needs two hexadecimal digits");
          out->push_back(static_cast<char>(hi * 16 + lo));
          at_ += 2;
          break;
        }
        default: return Fail(what, std::string("unknown escape \\") + e);
      }
    }
    if (at_ < s_.size() && !IsSpace(s_[at_]) && s_[at_] != '#') return Fail(what, "text after a quoted value");
    return true;
  }

  std::string_view s_;
  int line_;
  size_t at_ = 0;
};

}  // namespace

const std::string* Row::Find(std::string_view name) const {
  for (const Field& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

std::optional<Scenario> Scenario::Parse(std::string_view text, const std::string& file, std::string* error) {
  Scenario scenario;
  scenario.file_ = file;
  if (text.size() > kMaxBytes) {
    *error = file + ": larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  int number = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string what;
    LineReader reader(text.substr(at, end - at), number);
    if (!reader.Read(scenario.sections_, &what)) {
      *error = file + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    }
    at = end + 1;
  }
  return scenario;
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) break;
  }
  return Parse(text, path, error);
}

const Section* Scenario::Find(std::string_view name) const {
  for (const Section& s : sections_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::string Scenario::Where(const Row& row) const { return file_ + ":" + std::to_string(row.line); }

std::optional<int64_t> ParseNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value > (negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1)) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

uint32_t EnterpriseNumber() { return VLDR_SNMP_ENTERPRISE; }

}  // namespace printer
