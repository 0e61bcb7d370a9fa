// Binding a sibling library's entry points into a table by name: each name of a list is resolved
// into its slot (a byte offset into the table), in the list's order. A library that lacks one
// name binds none of them.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <span>

struct EntryPointName {
  const char* name;
  size_t offset;  // of the slot in the table
};

// Fills the slots of `table` from `module`; false, with no slot written, when a name is missing.
bool Dev_BindEntryPoints(HMODULE module, void* table, std::span<const EntryPointName> names);
