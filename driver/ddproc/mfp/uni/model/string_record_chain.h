// The chain of a section's string records: from the directory entry's first record along each
// record's next offset, for at most the header's count of records. The walk only moves forward
// through the file, so a damaged chain ends instead of looping.
#pragma once

#include "vpd_file.h"

template <typename Visit>
void Mdl_ForEachChainedRecord(VpdFile* file, const VpdSectionEntry& entry, const VpdSectionHeader& header,
                              Visit visit) {
  DWORD at = entry.firstRecord;
  for (DWORD i = 0; i < header.count && at; ++i) {
    VpdStringRecord record;
    if (!Vpd_ReadStringRecord(file, at, &record)) return;
    visit(record);
    if (record.next <= at) return;
    at = record.next;
  }
}
