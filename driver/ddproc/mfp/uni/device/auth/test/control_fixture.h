// Job-control records for the tests and the fuzz seeds: one entry of each type 1 to 10 with
// texts in every field its type uses, and a trailing text.
#pragma once

#include "auth/control_info.h"

#include <memory>
#include <string>

namespace authtest {

struct RecordDeleter {
  void operator()(ControlInfoRecord* r) const { Usr_FreeControlInfo(r); }
};
// A zeroed record, freed (and wiped) at the end of its scope.
using Record = std::unique_ptr<ControlInfoRecord, RecordDeleter>;
inline Record NewRecord() { return Record(Usr_AllocControlInfo()); }

// Fills a zeroed record: name "JobControl", entries of types 1 to 10 (keys "k1" ... "k10"),
// trailing text `trailing`.
void FillSampleRecord(ControlInfoRecord* r, const std::string& trailing = "Trailing note");
// Sets one entry's common fields.
void SetEntry(ControlInfoEntry* e, BYTE type, const std::string& key);
void SetText(char* field, size_t width, const std::string& text);

}  // namespace authtest
