// The container writer.
//
// Layout of a written file:
//   0    u32 header word, u32 directory end
//   8    for each section: its 52-byte directory entry, its 12-byte section header, and for an
//        inline section the one record directly behind the header; the last entry's next offset
//        is the directory end, which lies right behind the last of these
//   ...  the data area: per section its title record, index table and records, with the texts
//        and arrays that the records point to placed behind each record
#include "image_writer.h"

#include <cstring>

namespace vpdc {

namespace {

constexpr uint32_t kEntrySize = 52;
constexpr uint32_t kSectionHeaderSize = 12;
constexpr uint32_t kStringRecordSize = 16;
constexpr uint32_t kListHeaderSize = 12;

class Writer {
 public:
  Writer(const Description& d, std::string file) : d_(d), file_(std::move(file)) {}

  std::vector<uint8_t> Run() {
    out_.assign(8, 0);
    std::vector<uint32_t> entries;
    for (const Section& s : d_.sections) {
      Align(4);
      entries.push_back(Reserve(kEntrySize + kSectionHeaderSize));
      if (s.kind == SectionKind::Inline) Reserve(SchemaOf(s).size);
    }
    Align(4);
    const uint32_t directoryEnd = d_.directoryEnd.value_or(Size());
    Put32(0, d_.headerWord);
    Put32(4, directoryEnd);

    for (size_t i = 0; i < d_.sections.size(); ++i) {
      const Section& s = d_.sections[i];
      line_ = s.line;
      const uint32_t entry = entries[i];
      const uint32_t header = entry + kEntrySize;
      if (s.name.size() > 31) Fail("section name '" + s.name + "' is longer than 31 characters");
      std::memcpy(out_.data() + entry, s.name.data(), s.name.size());
      Put32(entry + 44, s.flags);
      Put32(entry + 48, i + 1 < entries.size() ? entries[i + 1] : directoryEnd);

      uint32_t title = 0;
      if (s.hasTitle && !s.titleRow) title = StringRecord(s.titleKey, s.titleText, s.line);
      uint32_t count = 0, index = 0, first = 0;
      switch (s.kind) {
        case SectionKind::Strings: WriteStrings(s, &count, &index, &first); break;
        case SectionKind::Records:
          WriteRecords(s, &count, &index);
          if (s.titleRow) title = Get32(index + 4 * (*s.titleRow - 1));
          break;
        case SectionKind::List: WriteList(s, &count, &index); break;
        case SectionKind::Inline: WriteInline(s, header + kSectionHeaderSize, &count, &index); break;
      }
      Put32(entry + 32, s.firstRecord.value_or(first));
      Put32(header + 0, s.count.value_or(count));
      Put32(header + 4, s.titleOffset.value_or(title));
      Put32(header + 8, s.indexOffset.value_or(index));
      if (s.next) Put32(entry + 48, *s.next);
    }
    return out_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw Error{file_ + ":" + std::to_string(line_) + ": " + what};
  }

  uint32_t Size() const {
    if (out_.size() > 0xFFFFFFFFu) Fail("the model data outgrows 4 GiB");
    return static_cast<uint32_t>(out_.size());
  }
  void Align(uint32_t a) {
    while (out_.size() % a) out_.push_back(0);
  }
  uint32_t Reserve(uint32_t bytes) {
    uint32_t at = Size();
    out_.resize(out_.size() + bytes, 0);
    return at;
  }
  void Put8(uint32_t at, uint8_t v) { out_[at] = v; }
  void Put16(uint32_t at, uint16_t v) {
    out_[at] = static_cast<uint8_t>(v);
    out_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  uint32_t Get32(uint32_t at) const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | out_[at + static_cast<uint32_t>(i)];
    return v;
  }
  void Put32(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }

  const Schema& SchemaOf(const Section& s) const { return d_.schemas.at(s.schema); }

  // 8-bit text: code points up to U+00FF become one byte each.
  std::string Bytes8(const std::u32string& text) const {
    std::string out;
    for (char32_t c : text) {
      if (c > 0xFF) Fail("8-bit text cannot hold U+" + Hex(c));
      out.push_back(static_cast<char>(c));
    }
    return out;
  }
  std::u16string Units16(const std::u32string& text) const {
    std::u16string out;
    for (char32_t c : text) {
      if (c > 0x10FFFF) Fail("no such character U+" + Hex(c));
      if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
      } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
      }
    }
    return out;
  }
  static std::string Hex(char32_t c) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int shift = 20; shift >= 0; shift -= 4) s.push_back(digits[(c >> shift) & 0xF]);
    return s;
  }

  uint32_t PlaceText(const std::u32string& text) {
    std::string bytes = Bytes8(text);
    uint32_t at = Reserve(static_cast<uint32_t>(bytes.size()) + 1);
    std::memcpy(out_.data() + at, bytes.data(), bytes.size());
    return at;
  }
  uint32_t PlaceWideText(const std::u32string& text) {
    std::u16string units = Units16(text);
    Align(2);
    uint32_t at = Reserve(static_cast<uint32_t>(units.size() + 1) * 2);
    for (size_t i = 0; i < units.size(); ++i) Put16(at + static_cast<uint32_t>(2 * i), units[i]);
    return at;
  }

  // A string record with its key and optional display text behind it.
  uint32_t StringRecord(const std::u32string& key, const std::optional<std::u32string>& text, int line) {
    line_ = line;
    Align(4);
    uint32_t at = Reserve(kStringRecordSize);
    Put32(at + 0, PlaceText(key));
    if (text) Put32(at + 8, PlaceWideText(*text));
    return at;
  }

  uint32_t IndexTable(size_t count) {
    if (count == 0) return 0;
    Align(4);
    return Reserve(static_cast<uint32_t>(count) * 4);
  }

  void WriteStrings(const Section& s, uint32_t* count, uint32_t* index, uint32_t* first) {
    *count = static_cast<uint32_t>(s.strings.size());
    *index = IndexTable(s.strings.size());
    uint32_t previous = 0;
    for (size_t i = 0; i < s.strings.size(); ++i) {
      uint32_t at = StringRecord(s.strings[i].key, s.strings[i].text, s.strings[i].line);
      Put32(*index + static_cast<uint32_t>(4 * i), at);
      if (previous) Put32(previous + 12, at);
      else *first = at;
      previous = at;
    }
  }

  void WriteRecords(const Section& s, uint32_t* count, uint32_t* index) {
    const Schema& schema = SchemaOf(s);
    *count = static_cast<uint32_t>(s.rows.size());
    *index = IndexTable(s.rows.size());
    for (size_t i = 0; i < s.rows.size(); ++i) {
      Align(4);
      uint32_t at = Reserve(schema.size);
      Put32(*index + static_cast<uint32_t>(4 * i), at);
      FillRecord(schema, s.rows[i], at);
    }
  }

  // Index entry 0 -> list header {count, 0, array offset} -> the rows, back to back.
  void WriteList(const Section& s, uint32_t* count, uint32_t* index) {
    *count = 1;
    *index = IndexTable(1);
    Align(4);
    uint32_t header = Reserve(kListHeaderSize);
    Put32(*index, header);
    Put32(header, static_cast<uint32_t>(s.rows.size()));
    Put32(header + 8, PlaceRows(SchemaOf(s), s.rows));
  }

  void WriteInline(const Section& s, uint32_t at, uint32_t* count, uint32_t* index) {
    *count = s.rows.empty() ? 0 : 1;
    *index = IndexTable(s.rows.size());
    if (s.rows.empty()) return;
    Put32(*index, at);
    FillRecord(SchemaOf(s), s.rows[0], at);
  }

  // Rows of one schema back to back; returns where they start (0 for none).
  uint32_t PlaceRows(const Schema& schema, const std::vector<Row>& rows) {
    if (rows.empty()) return 0;
    Align(4);
    uint64_t bytes = static_cast<uint64_t>(schema.size) * rows.size();
    if (bytes > 0x7FFFFFFF) Fail("array too large");
    uint32_t at = Reserve(static_cast<uint32_t>(bytes));
    for (size_t i = 0; i < rows.size(); ++i) FillRecord(schema, rows[i], at + static_cast<uint32_t>(i) * schema.size);
    return at;
  }

  void FillRecord(const Schema& schema, const Row& row, uint32_t at) {
    line_ = row.line;
    size_t positional = 0;
    std::vector<bool> seen(schema.fields.size(), false);
    for (size_t i = 0; i < row.values.size(); ++i) {
      const std::string& name = row.names[i];
      const Value& value = row.values[i];
      const Field* f = nullptr;
      if (name.empty()) {
        if (positional >= schema.fields.size()) Fail("more values than schema " + schema.name + " has fields");
        f = &schema.fields[positional++];
      } else {
        f = schema.Find(name);
        if (!f) Fail("schema " + schema.name + " has no field '" + name + "'");
      }
      size_t which = static_cast<size_t>(f - schema.fields.data());
      if (seen[which]) Fail("field " + f->name + " is given twice");
      seen[which] = true;
      line_ = value.line;
      FillField(*f, value, at + f->offset);
    }
  }

  int64_t NumberOf(const Field& f, const Value& v, int64_t lo, int64_t hi) const {
    if (v.kind != Value::Kind::Number) Fail("field " + f.name + " takes a number");
    if (v.number < lo || v.number > hi) Fail("value " + std::to_string(v.number) + " does not fit field " + f.name);
    return v.number;
  }
  const std::u32string& TextOf(const Field& f, const Value& v) const {
    if (v.kind == Value::Kind::Rows || (v.kind == Value::Kind::Number && v.text.empty()))
      Fail("field " + f.name + " takes a text");
    return v.text;
  }

  void FillField(const Field& f, const Value& v, uint32_t at) {
    switch (f.type) {
      case FieldType::U8: Put8(at, static_cast<uint8_t>(NumberOf(f, v, -128, 0xFF))); break;
      case FieldType::U16: Put16(at, static_cast<uint16_t>(NumberOf(f, v, -32768, 0xFFFF))); break;
      case FieldType::U32: Put32(at, static_cast<uint32_t>(NumberOf(f, v, INT32_MIN, 0xFFFFFFFFll))); break;
      case FieldType::I32: Put32(at, static_cast<uint32_t>(NumberOf(f, v, INT32_MIN, INT32_MAX))); break;
      case FieldType::Char: {
        std::string bytes = Bytes8(TextOf(f, v));
        if (bytes.size() > f.count) Fail("text does not fit char[" + std::to_string(f.count) + "] field " + f.name);
        std::memcpy(out_.data() + at, bytes.data(), bytes.size());
        break;
      }
      case FieldType::WChar: {
        std::u16string units = Units16(TextOf(f, v));
        if (units.size() > f.count) Fail("text does not fit wchar[" + std::to_string(f.count) + "] field " + f.name);
        for (size_t i = 0; i < units.size(); ++i) Put16(at + static_cast<uint32_t>(2 * i), units[i]);
        break;
      }
      case FieldType::Bytes: {
        std::vector<uint8_t> bytes = HexBytes(f, TextOf(f, v));
        if (bytes.size() > f.count) Fail("bytes do not fit bytes[" + std::to_string(f.count) + "] field " + f.name);
        std::memcpy(out_.data() + at, bytes.data(), bytes.size());
        break;
      }
      case FieldType::Text: Put32(at, PlaceText(TextOf(f, v))); break;
      case FieldType::WText: Put32(at, PlaceWideText(TextOf(f, v))); break;
      case FieldType::Array: {
        if (v.kind != Value::Kind::Rows) Fail("field " + f.name + " takes rows in braces");
        auto it = d_.schemas.find(f.arraySchema);
        if (it == d_.schemas.end()) Fail("unknown schema '" + f.arraySchema + "' of field " + f.name);
        int line = line_;
        uint32_t rows = PlaceRows(it->second, v.rows);
        line_ = line;
        Put32(at, rows);
        break;
      }
    }
  }

  std::vector<uint8_t> HexBytes(const Field& f, const std::u32string& text) const {
    std::vector<uint8_t> out;
    int pending = -1;
    for (char32_t c : text) {
      if (c == ' ' || c == ':') continue;
      int d = (c >= '0' && c <= '9') ? static_cast<int>(c - '0')
              : (c >= 'a' && c <= 'f') ? static_cast<int>(c - 'a' + 10)
              : (c >= 'A' && c <= 'F') ? static_cast<int>(c - 'A' + 10) : -1;
      if (d < 0) Fail("field " + f.name + " takes hex digits");
      if (pending < 0) {
        pending = d;
      } else {
        out.push_back(static_cast<uint8_t>(pending * 16 + d));
        pending = -1;
      }
    }
    if (pending >= 0) Fail("field " + f.name + ": odd number of hex digits");
    return out;
  }

  const Description& d_;
  std::string file_;
  std::vector<uint8_t> out_;
  int line_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteImage(const Description& description, const std::string& fileName) {
  return Writer(description, fileName).Run();
}

}  // namespace vpdc
