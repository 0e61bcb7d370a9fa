// Fixed records from scenario rows: a stand-in describes each record it hands out as a table of
// named fields (offset, kind, width) and lets WriteRecord lay a row's values into it. Unknown
// fields, bad numbers and texts that do not fit are errors naming the row's line, so that a slip
// in a scenario shows instead of answering a half-filled record.
#pragma once

#include "scenario.h"

#include <cstdint>
#include <span>
#include <string>

namespace printer {

enum class FieldKind {
  kU8,
  kU16,
  kU32,     // also negative numbers, stored as their two's complement
  kText,    // 8-bit text in `width` bytes, NUL-padded; a text of exactly `width` bytes fills it
  kWide,    // UTF-16 text in `width` bytes (from UTF-8)
  kArcs,    // dotted OID as u16 arcs ended by a 0 arc, `width` bytes in all
  kWords,   // comma-separated u32 values, `width` bytes
};

struct FieldLayout {
  const char* name;
  uint32_t offset;
  FieldKind kind;
  uint32_t width = 0;  // for the texts, arcs and words
};

struct RecordLayout {
  const char* section;
  uint32_t size;
  std::span<const FieldLayout> fields;
};

// The bytes a field takes in its record.
constexpr uint32_t FieldBytes(const FieldLayout& f) {
  switch (f.kind) {
    case FieldKind::kU8: return 1;
    case FieldKind::kU16: return 2;
    case FieldKind::kU32: return 4;
    default: return f.width;
  }
}

// True when every field lies inside the record (for the stand-ins' static checks).
constexpr bool LayoutFits(const RecordLayout& layout) {
  for (const FieldLayout& f : layout.fields) {
    if (f.offset + FieldBytes(f) > layout.size) return false;
  }
  return true;
}

// Writes the row's fields into `record` (layout.size bytes, which the caller zeroed); false with
// `error` set when a field is unknown or its value does not fit.
bool WriteRecord(const RecordLayout& layout, const Scenario& scenario, const Row& row, uint8_t* record,
                 std::string* error);

}  // namespace printer
