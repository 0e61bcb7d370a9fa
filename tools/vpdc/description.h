// The model description that vpdc compiles: a readable, commented text that says which sections
// a model-data file holds and what their records carry.
//
// The description is declarative. Record layouts (schemas) are typed fields at byte offsets;
// sections say how their records are reached (string records by index table and chain, fixed
// records by index table, a keyed list behind a list header, or one record directly behind the
// section header); rows give the values. docs/vpd-format.md describes the language.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vpdc {

enum class FieldType { U8, U16, U32, I32, Char, WChar, Bytes, Text, WText, Array };

struct Field {
  std::string name;
  FieldType type = FieldType::U32;
  uint32_t offset = 0;
  uint32_t count = 0;       // char[n], wchar[n], bytes[n]
  std::string arraySchema;  // array:SCHEMA
};

struct Schema {
  std::string name;
  uint32_t size = 0;
  std::vector<Field> fields;
  const Field* Find(const std::string& name) const;
};

struct Value;

// Values by field name; positional values (empty name) fill the fields in order.
struct Row {
  std::vector<std::string> names;
  std::vector<Value> values;  // values[i] belongs to names[i]
  int line = 0;
};

// One value of a row: a number, a text (code points) or the rows of an array field.
struct Value {
  enum class Kind { Number, Text, Rows } kind = Kind::Number;
  int64_t number = 0;
  std::u32string text;
  std::vector<Row> rows;
  int line = 0;
};

struct StringRow {
  std::u32string key;
  std::optional<std::u32string> text;
  int line = 0;
};

enum class SectionKind { Strings, Records, List, Inline };

struct Section {
  std::string name;
  int line = 0;
  SectionKind kind = SectionKind::Strings;
  std::string schema;
  uint32_t flags = 0;
  bool hasTitle = true;
  std::u32string titleKey;  // defaults to the section name
  std::optional<std::u32string> titleText;
  // Records sections: the title offset points at this row's record (1-based) instead of a title
  // string record, as where a section's default option is one of its own records.
  std::optional<uint32_t> titleRow;
  std::vector<StringRow> strings;
  std::vector<Row> rows;
  // Raw overrides of what the compiler would write (for test fixtures of damaged files).
  std::optional<uint32_t> next, count, firstRecord, titleOffset, indexOffset;
};

struct Description {
  uint32_t headerWord = 0;
  std::optional<uint32_t> directoryEnd;
  std::map<std::string, Schema> schemas;
  std::vector<Section> sections;
};

// Raised for any error in a description; the message names the file and line.
struct Error {
  std::string message;
};

// Parses a description; throws Error.
Description Parse(const std::string& text, const std::string& fileName);

}  // namespace vpdc
