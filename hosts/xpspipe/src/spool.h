// The job's spool: one unnamed temporary file that holds every byte a filter writes into a
// part, so that a long job keeps no page markup in memory. Extents are appended whole and read
// back by offset.
#pragma once

#include "part_record.h"

#include <mutex>
#include <optional>
#include <string>

namespace xpspipe {

class Spool {
 public:
  ~Spool();
  bool Open(std::string* error);
  std::optional<SpoolExtent> Append(const void* bytes, size_t count);
  // Reads exactly count bytes at offset; false on an I/O error.
  bool ReadAt(uint64_t offset, void* buffer, size_t count) const;

 private:
  int fd_ = -1;
  std::mutex mutex_;
  uint64_t end_ = 0;
};

}  // namespace xpspipe
