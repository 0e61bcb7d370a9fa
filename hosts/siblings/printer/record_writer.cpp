// Laying scenario values into fixed little-endian records.
#include "record_writer.h"

#include <win/text.h>

#include <cstring>

namespace printer {
namespace {

void PutLe(uint8_t* at, uint64_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Splits on `separator`, every piece a number within [min, max].
bool Numbers(std::string_view text, char separator, int64_t min, int64_t max, std::vector<int64_t>* out) {
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(separator, at);
    if (end == std::string_view::npos) end = text.size();
    auto n = ParseNumber(text.substr(at, end - at));
    if (!n || *n < min || *n > max) return false;
    out->push_back(*n);
    at = end + 1;
  }
  return true;
}

bool WriteField(const FieldLayout& f, const std::string& value, uint8_t* at, std::string* what) {
  switch (f.kind) {
    case FieldKind::kU8:
    case FieldKind::kU16:
    case FieldKind::kU32: {
      unsigned bytes = f.kind == FieldKind::kU8 ? 1 : f.kind == FieldKind::kU16 ? 2 : 4;
      int64_t max = (int64_t{1} << (8 * bytes)) - 1;
      int64_t min = f.kind == FieldKind::kU32 ? INT32_MIN : 0;
      auto n = ParseNumber(value);
      if (!n || *n < min || *n > max) {
        *what = "not a " + std::to_string(8 * bytes) + "-bit number";
        return false;
      }
      PutLe(at, static_cast<uint64_t>(*n), bytes);
      return true;
    }
    case FieldKind::kText:
      if (value.size() > f.width) {
        *what = "longer than its " + std::to_string(f.width) + " bytes";
        return false;
      }
      std::memcpy(at, value.data(), value.size());
      return true;
    case FieldKind::kWide: {
      std::u16string wide = win::Utf8ToUtf16(value);
      if (wide.size() * 2 > f.width) {
        *what = "longer than its " + std::to_string(f.width / 2) + " characters";
        return false;
      }
      for (size_t i = 0; i < wide.size(); ++i) PutLe(at + 2 * i, wide[i], 2);
      return true;
    }
    case FieldKind::kArcs: {
      std::string oid = value;
      const std::string marker = "<enterprise>";
      for (size_t p = oid.find(marker); p != std::string::npos; p = oid.find(marker))
        oid.replace(p, marker.size(), std::to_string(EnterpriseNumber()));
      std::vector<int64_t> arcs;
      if (!Numbers(oid, '.', 1, 65535, &arcs)) {
        *what = "not a dotted OID of 16-bit arcs";
        return false;
      }
      if ((arcs.size() + 1) * 2 > f.width) {
        *what = "more arcs than the field holds";
        return false;
      }
      for (size_t i = 0; i < arcs.size(); ++i) PutLe(at + 2 * i, static_cast<uint64_t>(arcs[i]), 2);
      return true;
    }
    case FieldKind::kWords: {
      std::vector<int64_t> words;
      if (!Numbers(value, ',', INT32_MIN, UINT32_MAX, &words) || words.size() * 4 > f.width) {
        *what = "not a list of at most " + std::to_string(f.width / 4) + " 32-bit numbers";
        return false;
      }
      for (size_t i = 0; i < words.size(); ++i) PutLe(at + 4 * i, static_cast<uint64_t>(words[i]), 4);
      return true;
    }
  }
  return false;
}

}  // namespace

bool WriteRecord(const RecordLayout& layout, const Scenario& scenario, const Row& row, uint8_t* record,
                 std::string* error) {
  for (const Field& field : row.fields) {
    const FieldLayout* f = nullptr;
    for (const FieldLayout& candidate : layout.fields) {
      if (field.name == candidate.name) f = &candidate;
    }
    if (!f) {
      *error = scenario.Where(row) + ": [" + layout.section + "] has no field \"" + field.name + "\"";
      return false;
    }
    std::string what;
    if (!WriteField(*f, field.value, record + f->offset, &what)) {
      *error = scenario.Where(row) + ": field \"" + field.name + "\" " + what;
      return false;
    }
  }
  return true;
}

}  // namespace printer
