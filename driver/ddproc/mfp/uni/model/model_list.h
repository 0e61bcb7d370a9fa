// ModelList: one option list that the model-data load builds.
//
// A list read from the model data is an array of `count` equal records of `itemSize` bytes and a
// zero-filled terminator record, in one global-memory block. Its size is computed as
// (count + 1) x itemSize with an overflow check, and the count must be one the file can hold, so
// that a damaged count never becomes a huge or wrapped allocation.
#pragma once

#include "option_item.h"

#include <win/types.h>

struct VpdFile;
struct VpdSectionHeader;

struct ModelList {
  BYTE* items;  // null: a list without options
  DWORD count;
  DWORD itemSize;
};

// Allocates a zero-filled list for `count` records and the terminator; false (list untouched)
// when the size overflows or the allocation fails.
bool Mdl_AllocList(ModelList& list, DWORD count, DWORD itemSize);
// Frees the list's block and clears it.
void Mdl_FreeList(ModelList& list);
// Item i (0 = first, count = terminator); null for a null list or an index past the terminator.
BYTE* Mdl_ListItem(const ModelList& list, DWORD index);
// A walkable view (fixed stride, bounded by the allocation).
OptionList Mdl_ListView(const ModelList& list);
// True when the file holds every index entry that the section header counts; a section whose
// count the file cannot hold is refused by its loader.
bool Mdl_CountFitsIndex(VpdFile* file, const VpdSectionHeader& header);
