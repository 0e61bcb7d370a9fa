// A printer scenario: the readable description of one simulated printer that the sibling
// stand-ins answer from. The file is a list of sections ("[name]"), each a list of rows
// ("row field=value ..."); '#' starts a comment. Values are bare words or "quoted" texts with
// escapes. The reader checks the syntax only; what a section means belongs to the stand-in that
// reads it. Every error names the file and line ("FILE:LINE: what").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

struct Field {
  std::string name;
  std::string value;
};

struct Row {
  int line = 0;
  std::vector<Field> fields;
  // The value of a field, or null when the row does not have it.
  const std::string* Find(std::string_view name) const;
};

struct Section {
  std::string name;
  int line = 0;
  std::vector<Row> rows;
};

class Scenario {
 public:
  // Files larger than this are refused: a scenario is a page of text.
  static constexpr size_t kMaxBytes = 1u << 20;

  // Reads and checks a scenario file; nullopt with `error` set when it cannot be read or is not
  // well formed.
  static std::optional<Scenario> Load(const std::string& path, std::string* error);
  // The same for text held in memory; `file` names it in errors.
  static std::optional<Scenario> Parse(std::string_view text, const std::string& file, std::string* error);

  // The first section of that name, or null.
  const Section* Find(std::string_view name) const;
  const std::vector<Section>& sections() const { return sections_; }
  const std::string& file() const { return file_; }
  // "FILE:LINE" of a row, for the errors of the scenario's readers.
  std::string Where(const Row& row) const;

 private:
  std::string file_;
  std::vector<Section> sections_;
};

// A number: decimal or 0x hexadecimal with an optional sign, within the range of i64.
std::optional<int64_t> ParseNumber(std::string_view text);

// The private-enterprise number under which the printer's OIDs lie; "<enterprise>" in an OID
// value stands for it.
uint32_t EnterpriseNumber();

}  // namespace printer
