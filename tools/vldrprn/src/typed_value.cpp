// Typed value texts.
#include "typed_value.h"

#include <win/registry.h>
#include <win/text.h>

#include <cstring>

namespace vldrprn {
namespace {

struct TypeRow {
  DWORD type;
  const char* name;
};
constexpr TypeRow kTypes[] = {
    {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_DWORD, "REG_DWORD"}, {REG_QWORD, "REG_QWORD"},         {REG_BINARY, "REG_BINARY"},
    {REG_NONE, "REG_NONE"},
};

constexpr char kHex[] = "0123456789abcdef";

std::optional<uint64_t> ParseNumber(const std::string& text, uint64_t max) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const unsigned base = hex ? 16 : 10;
  uint64_t v = 0;
  for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
    const char c = text[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    if (v > (max - d) / base) return std::nullopt;
    v = v * base + d;
  }
  return v;
}

void AppendUtf16(std::vector<BYTE>* out, const std::u16string& text) {
  const size_t at = out->size();
  out->resize(at + (text.size() + 1) * 2);
  std::memcpy(out->data() + at, text.c_str(), (text.size() + 1) * 2);
}

std::string Hex(const BYTE* data, size_t size, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < size && i < maxBytes; ++i) {
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  if (size > maxBytes) out += "... (" + std::to_string(size) + " bytes)";
  return out;
}

// The UTF-16 units of a stored text, up to its first NUL.
std::u16string Units(const BYTE* data, size_t size) {
  std::u16string out(size / 2, u'\0');
  if (!out.empty()) std::memcpy(out.data(), data, out.size() * 2);
  return out;
}

}  // namespace

std::optional<DWORD> ParseType(const std::string& name) {
  for (const TypeRow& r : kTypes)
    if (win::StrEqualNoCase(name.c_str(), r.name)) return r.type;
  return std::nullopt;
}

std::string TypeName(DWORD type) {
  for (const TypeRow& r : kTypes)
    if (r.type == type) return r.name;
  return "REG_TYPE_" + std::to_string(type);
}

std::optional<std::vector<BYTE>> ParseData(DWORD type, const std::string& text, std::string* why) {
  std::vector<BYTE> out;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      AppendUtf16(&out, win::Utf8ToUtf16(text));
      return out;
    case REG_MULTI_SZ: {
      size_t from = 0;
      while (from < text.size()) {
        size_t cut = text.find("\\0", from);
        std::string item = text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        if (item.empty()) {
          *why = "a REG_MULTI_SZ item may not be empty";
          return std::nullopt;
        }
        AppendUtf16(&out, win::Utf8ToUtf16(item));
        if (cut == std::string::npos) break;
        from = cut + 2;
        if (from == text.size()) break;  // a trailing \0 closes the list
      }
      AppendUtf16(&out, u"");
      return out;
    }
    case REG_DWORD:
    case REG_QWORD: {
      const bool dword = type == REG_DWORD;
      auto v = ParseNumber(text, dword ? 0xFFFFFFFFull : ~0ull);
      if (!v) {
        *why = "\"" + text + "\" is not a " + TypeName(type) + " number (decimal or 0x-hexadecimal" +
               (dword ? ", at most 0xFFFFFFFF)" : ")");
        return std::nullopt;
      }
      out.resize(dword ? 4 : 8);
      std::memcpy(out.data(), &*v, out.size());  // little-endian, as stored
      return out;
    }
    case REG_BINARY:
    case REG_NONE: {
      std::string digits;
      for (char c : text)
        if (c != ' ' && c != ':' && c != ',') digits += c;
      if (digits.size() % 2) {
        *why = "binary data needs two hexadecimal digits per byte";
        return std::nullopt;
      }
      for (size_t i = 0; i < digits.size(); i += 2) {
        auto byte = ParseNumber("0x" + digits.substr(i, 2), 0xFF);
        if (!byte) {
          *why = "\"" + digits.substr(i, 2) + "\" is not a hexadecimal byte";
          return std::nullopt;
        }
        out.push_back(static_cast<BYTE>(*byte));
      }
      return out;
    }
    default:
      *why = "values of type " + TypeName(type) + " cannot be written as text";
      return std::nullopt;
  }
}

std::string FormatData(DWORD type, const BYTE* data, size_t size, size_t maxBytes) {
  const size_t shown = size < maxBytes ? size : maxBytes;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::u16string units = Units(data, shown);
      return win::Utf16ToUtf8(std::u16string_view(units.c_str()));
    }
    case REG_MULTI_SZ: {
      std::u16string units = Units(data, shown);
      std::string out;
      for (size_t at = 0; at < units.size() && units[at];) {
        std::u16string_view item(units.c_str() + at);
        if (!out.empty()) out += "\\0";
        out += win::Utf16ToUtf8(item);
        at += item.size() + 1;
      }
      return out;
    }
    case REG_DWORD:
    case REG_QWORD:
      if (size == (type == REG_DWORD ? 4u : 8u)) {
        uint64_t value = 0;
        std::memcpy(&value, data, size);
        std::string hex;
        for (uint64_t v = value; hex.empty() || v; v /= 16) hex.insert(hex.begin(), kHex[v % 16]);
        return "0x" + hex + " (" + std::to_string(value) + ")";
      }
      return Hex(data, size, maxBytes);
    default:
      return Hex(data, size, maxBytes);
  }
}

}  // namespace vldrprn
