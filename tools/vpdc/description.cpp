// Parser of model descriptions: a tokenizer (words, quoted texts with escapes, braces, '=', ';',
// line ends, '#' comments) and one statement per line.
#include "description.h"

#include <cctype>
#include <charconv>

namespace vpdc {

namespace {

enum class Tok { Word, Quoted, Newline, LBrace, RBrace, Equals, Semicolon, End };

struct Token {
  Tok kind;
  std::u32string text;  // words and quoted texts, as code points
  int line;
};

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

class Tokenizer {
 public:
  Tokenizer(const std::string& text, std::string file) : s_(text), file_(std::move(file)) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    while (pos_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '#') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '\n') {
        out.push_back({Tok::Newline, {}, line_});
        ++line_;
        ++pos_;
      } else if (std::isspace(c)) {  // blanks, the vertical tab and form feed among them
        ++pos_;
      } else if (c == '{' || c == '}' || c == '=' || c == ';') {
        out.push_back({c == '{' ? Tok::LBrace : c == '}' ? Tok::RBrace : c == '=' ? Tok::Equals : Tok::Semicolon, {}, line_});
        ++pos_;
      } else if (c == '"') {
        out.push_back({Tok::Quoted, Quoted(), line_});
      } else {
        std::u32string word;
        while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_])) &&
               std::string("{}=;#\"").find(s_[pos_]) == std::string::npos) {
          word.push_back(DecodeUtf8());
        }
        out.push_back({Tok::Word, word, line_});
      }
    }
    out.push_back({Tok::End, {}, line_});
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw Error{file_ + ":" + std::to_string(line_) + ": " + what};
  }

  char32_t DecodeUtf8() {
    unsigned char c = static_cast<unsigned char>(s_[pos_++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) Fail("the description is not UTF-8");
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
      if (pos_ >= s_.size() || (static_cast<unsigned char>(s_[pos_]) & 0xC0) != 0x80) Fail("the description is not UTF-8");
      cp = (cp << 6) | (static_cast<unsigned char>(s_[pos_++]) & 0x3F);
    }
    return cp;
  }

  uint32_t Hex(size_t digits) {
    if (pos_ + digits > s_.size()) Fail("short escape");
    uint32_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
      char h = s_[pos_++];
      int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
              : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
      if (d < 0) Fail("bad hex digit in escape");
      v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
  }

  std::u32string Quoted() {
    ++pos_;  // opening quote
    std::u32string out;
    for (;;) {
      if (pos_ >= s_.size() || s_[pos_] == '\n') Fail("unterminated text");
      char c = s_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c != '\\') {
        out.push_back(DecodeUtf8());
        continue;
      }
      ++pos_;
      if (pos_ >= s_.size()) Fail("unterminated text");
      char e = s_[pos_++];
      switch (e) {
        case '\\': out.push_back(U'\\'); break;
        case '"': out.push_back(U'"'); break;
        case 'n': out.push_back(U'\n'); break;
        case 't': out.push_back(U'\t'); break;
        case 'r': out.push_back(U'\r'); break;
        case '0': out.push_back(0); break;
        case 'x': out.push_back(Hex(2)); break;
        case 'u': out.push_back(Hex(4)); break;
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  const std::string& s_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
};

bool ParseNumber(const std::u32string& word, int64_t* out) {
  std::string s = Narrow(word);
  if (s.empty()) return false;
  bool negative = s[0] == '-';
  size_t i = negative || s[0] == '+' ? 1 : 0;
  int base = 10;
  if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 0xFFFFFFFFull) return false;
  *out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, std::string file) : t_(std::move(tokens)), file_(std::move(file)) {}

  Description Run() {
    Description d;
    AddBuiltInSchemas(d);
    for (;;) {
      SkipNewlines();
      if (Peek().kind == Tok::End) break;
      std::string word = Keyword();
      if (word == "header-word") {
        d.headerWord = U32();
        EndOfLine();
      } else if (word == "directory-end") {
        d.directoryEnd = U32();
        EndOfLine();
      } else if (word == "schema") {
        Schema s = SchemaBody();
        if (d.schemas.count(s.name)) Fail("schema " + s.name + " is defined twice");
        d.schemas[s.name] = std::move(s);
      } else if (word == "section") {
        d.sections.push_back(SectionBody(d));
      } else {
        Fail("expected 'section', 'schema', 'header-word' or 'directory-end', found '" + word + "'");
      }
    }
    return d;
  }

 private:
  static void AddBuiltInSchemas(Description& d) {
    Schema setting{"setting", 64, {{"key", FieldType::Char, 0, 32, {}}, {"value", FieldType::Char, 32, 32, {}}}};
    Schema range{"range", 48,
                 {{"minimum", FieldType::I32, 36, 0, {}}, {"maximum", FieldType::I32, 40, 0, {}},
                  {"default", FieldType::I32, 44, 0, {}}}};
    d.schemas["setting"] = setting;
    d.schemas["range"] = range;
  }

  [[noreturn]] void Fail(const std::string& what) {
    throw Error{file_ + ":" + std::to_string(Peek().line) + ": " + what};
  }
  const Token& Peek() const { return t_[pos_]; }
  const Token& Next() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
  void SkipNewlines() {
    while (Peek().kind == Tok::Newline) ++pos_;
  }
  bool AtEndOfLine() const { return Peek().kind == Tok::Newline || Peek().kind == Tok::End; }
  void EndOfLine() {
    if (!AtEndOfLine()) Fail("unexpected '" + Narrow(Peek().text) + "' at the end of the line");
  }
  std::string Keyword() {
    if (Peek().kind != Tok::Word) Fail("expected a word");
    return Narrow(Next().text);
  }
  std::u32string TextToken() {
    if (Peek().kind != Tok::Word && Peek().kind != Tok::Quoted) Fail("expected a text");
    return Next().text;
  }
  uint32_t U32() {
    int64_t v = 0;
    if (Peek().kind != Tok::Word || !ParseNumber(Peek().text, &v) || v < 0) Fail("expected an unsigned number");
    ++pos_;
    return static_cast<uint32_t>(v);
  }
  int64_t Number() {
    int64_t v = 0;
    if (Peek().kind != Tok::Word || !ParseNumber(Peek().text, &v)) Fail("expected a number");
    ++pos_;
    return v;
  }

  Field FieldLine() {
    Field f;
    f.name = Keyword();
    std::string type = Keyword();
    static const std::map<std::string, FieldType> scalars = {
        {"u8", FieldType::U8},   {"u16", FieldType::U16}, {"u32", FieldType::U32},
        {"i32", FieldType::I32}, {"text", FieldType::Text}, {"wtext", FieldType::WText}};
    static const std::map<std::string, FieldType> arrays = {
        {"char", FieldType::Char}, {"wchar", FieldType::WChar}, {"bytes", FieldType::Bytes}};
    if (auto it = scalars.find(type); it != scalars.end()) {
      f.type = it->second;
    } else if (type.rfind("array:", 0) == 0 && type.size() > 6) {
      f.type = FieldType::Array;
      f.arraySchema = type.substr(6);
    } else {
      size_t open = type.find('[');
      auto it = arrays.find(type.substr(0, open));
      int64_t n = 0;
      if (open == std::string::npos || type.back() != ']' || it == arrays.end() ||
          !ParseNumber(std::u32string(type.begin() + static_cast<long>(open) + 1, type.end() - 1), &n) || n <= 0) {
        Fail("unknown field type '" + type + "' (u8 u16 u32 i32 text wtext char[n] wchar[n] bytes[n] array:SCHEMA)");
      }
      f.type = it->second;
      f.count = static_cast<uint32_t>(n);
    }
    f.offset = U32();
    EndOfLine();
    return f;
  }

  static uint32_t FieldWidth(const Field& f) {
    switch (f.type) {
      case FieldType::U8: return 1;
      case FieldType::U16: return 2;
      case FieldType::Char: case FieldType::Bytes: return f.count;
      case FieldType::WChar: return 2 * f.count;
      default: return 4;
    }
  }

  Schema SchemaBody() {
    Schema s;
    s.name = Keyword();
    s.size = U32();
    EndOfLine();
    for (;;) {
      SkipNewlines();
      if (Peek().kind == Tok::Word && Narrow(Peek().text) == "end") {
        ++pos_;
        EndOfLine();
        break;
      }
      if (Peek().kind == Tok::End) Fail("schema " + s.name + " has no 'end'");
      Field f = FieldLine();
      if (static_cast<uint64_t>(f.offset) + FieldWidth(f) > s.size) Fail("field " + f.name + " lies outside the record");
      if (s.Find(f.name)) Fail("field " + f.name + " is declared twice");
      s.fields.push_back(f);
    }
    return s;
  }

  Value ValueToken() {
    Value v;
    v.line = Peek().line;
    if (Peek().kind == Tok::LBrace) {
      ++pos_;
      v.kind = Value::Kind::Rows;
      for (;;) {
        while (Peek().kind == Tok::Newline || Peek().kind == Tok::Semicolon) ++pos_;
        if (Peek().kind == Tok::RBrace) {
          ++pos_;
          break;
        }
        if (Peek().kind == Tok::End) Fail("'{' without '}'");
        v.rows.push_back(RowValues(true));
      }
      return v;
    }
    if (Peek().kind == Tok::Quoted) {
      v.kind = Value::Kind::Text;
      v.text = Next().text;
      return v;
    }
    if (Peek().kind != Tok::Word) Fail("expected a value");
    int64_t n = 0;
    if (ParseNumber(Peek().text, &n)) {
      v.number = n;
      v.text = Next().text;  // a bare number may also fill a text field as written
    } else {
      v.kind = Value::Kind::Text;
      v.text = Next().text;
    }
    return v;
  }

  // Values up to the end of the line (or, inside braces, up to ';' or '}').
  Row RowValues(bool nested) {
    Row r;
    r.line = Peek().line;
    for (;;) {
      Tok k = Peek().kind;
      if (k == Tok::End || (k == Tok::Newline && !nested)) break;
      if (nested && (k == Tok::Semicolon || k == Tok::RBrace || k == Tok::Newline)) break;
      std::string name;
      if (Peek().kind == Tok::Word && t_[pos_ + 1].kind == Tok::Equals) {
        name = Narrow(Next().text);
        ++pos_;
      }
      r.names.push_back(name);
      r.values.push_back(ValueToken());
    }
    return r;
  }

  Section SectionBody(const Description& d) {
    Section s;
    s.line = Peek().line;
    s.name = Narrow(TextToken());
    s.titleKey.assign(s.name.begin(), s.name.end());
    EndOfLine();
    bool kindGiven = false;
    auto setKind = [&](SectionKind kind) {
      if (kindGiven) Fail("section " + s.name + " has more than one kind");
      kindGiven = true;
      s.kind = kind;
    };
    auto schemaName = [&] {
      std::string name = Keyword();
      if (!d.schemas.count(name)) Fail("unknown schema '" + name + "'");
      return name;
    };
    for (;;) {
      SkipNewlines();
      if (Peek().kind == Tok::End) Fail("section " + s.name + " has no 'end'");
      std::string word = Keyword();
      if (word == "end") {
        EndOfLine();
        break;
      } else if (word == "flags") {
        s.flags = U32();
      } else if (word == "title") {
        s.titleKey = TextToken();
        if (!AtEndOfLine()) s.titleText = TextToken();
      } else if (word == "title-row") {
        s.titleRow = U32();
        if (*s.titleRow == 0) Fail("title-row counts rows from 1");
      } else if (word == "no-title") {
        s.hasTitle = false;
      } else if (word == "strings") {
        setKind(SectionKind::Strings);
      } else if (word == "records" || word == "list" || word == "inline") {
        setKind(word == "records" ? SectionKind::Records : word == "list" ? SectionKind::List : SectionKind::Inline);
        s.schema = schemaName();
      } else if (word == "range") {
        setKind(SectionKind::Inline);
        s.schema = "range";
        Row r;
        r.line = Peek().line;
        for (int i = 0; i < 3; ++i) {
          Value v;
          v.line = Peek().line;
          v.number = Number();
          r.names.push_back("");
          r.values.push_back(v);
        }
        s.rows.push_back(r);
      } else if (word == "string") {
        StringRow r;
        r.line = Peek().line;
        r.key = TextToken();
        if (!AtEndOfLine()) r.text = TextToken();
        s.strings.push_back(r);
      } else if (word == "row") {
        s.rows.push_back(RowValues(false));
      } else if (word == "next") {
        s.next = U32();
      } else if (word == "count") {
        s.count = U32();
      } else if (word == "first-record") {
        s.firstRecord = U32();
      } else if (word == "title-offset") {
        s.titleOffset = U32();
      } else if (word == "index-offset") {
        s.indexOffset = U32();
      } else {
        Fail("unknown statement '" + word + "' in section " + s.name);
      }
      EndOfLine();
    }
    if (s.kind == SectionKind::Strings && !s.rows.empty()) Fail("section " + s.name + ": 'row' needs a record kind (records, list, inline)");
    if (s.kind != SectionKind::Strings && !s.strings.empty()) Fail("section " + s.name + ": 'string' belongs to a strings section");
    if (s.titleRow && (s.kind != SectionKind::Records || *s.titleRow > s.rows.size()))
      Fail("section " + s.name + ": title-row names no record of a records section");
    if (s.kind == SectionKind::Inline && s.rows.size() > 1) Fail("section " + s.name + ": an inline section holds one record");
    return s;
  }

  std::vector<Token> t_;
  std::string file_;
  size_t pos_ = 0;
};

}  // namespace

const Field* Schema::Find(const std::string& n) const {
  for (const Field& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

Description Parse(const std::string& text, const std::string& fileName) {
  return Parser(Tokenizer(text, fileName).Run(), fileName).Run();
}

}  // namespace vpdc
