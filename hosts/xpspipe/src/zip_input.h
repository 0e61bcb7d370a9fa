// The input package as a set of logical parts over the items of a zip archive.
//
// A part is stored either as one item or as interleaved pieces "<name>/[0].piece",
// "<name>/[1].piece", ... "<name>/[n].last.piece", which may lie anywhere in the archive; the
// pieces together are the part's content. Items are grouped by their OPC part-name key, so two
// items that differ only in case or percent-encoding are one name used twice, an error. Sizes are
// checked against the limits before anything is inflated, and a reader never delivers more bytes
// than an item declares.
#pragma once

#include "package_limits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

namespace xpspipe {

struct ZipPart {
  std::string name;                  // part name, with the leading "/"
  std::vector<uint64_t> items;       // zip item indexes in piece order
  std::vector<uint64_t> itemSizes;   // declared inflated size of each
  uint64_t size = 0;                 // sum of the item sizes
};

class ZipInput {
 public:
  ~ZipInput();
  // Opens the archive and groups its items; false with a message when the archive cannot be
  // read, a name is used twice, pieces are missing or out of order, or a limit is exceeded.
  bool Open(const std::string& path, const PackageLimits& limits, std::string* error);
  // The same over an archive in memory (the bytes must outlive the input).
  bool OpenBytes(const void* bytes, size_t size, const PackageLimits& limits, std::string* error);

  const ZipPart* Find(const std::string& partName) const;
  const std::map<std::string, ZipPart>& Parts() const { return parts_; }

  // Reads a whole part (at most `limit` bytes; false when larger or unreadable).
  bool ReadAll(const ZipPart& part, uint64_t limit, std::vector<uint8_t>* out, std::string* error);

  // A sequential reader over one part's pieces. Reads are serialised on the archive, so readers
  // on different threads can share it.
  class Reader {
   public:
    Reader(ZipInput& input, const ZipPart& part) : input_(input), part_(part) {}
    ~Reader();
    // Up to `count` bytes; 0 at the end; -1 on a read error (corrupt data, a size mismatch).
    int64_t Read(void* buffer, uint64_t count);
    // Why the last Read gave -1, in the package's terms ("the deflate data of its item
    // 'x' is corrupt: ...", "it is longer than its zip entry says"); empty before a failure.
    const std::string& Failure() const { return failure_; }

   private:
    ZipInput& input_;
    const ZipPart& part_;
    size_t piece_ = 0;
    uint64_t pieceRead_ = 0;
    void* file_ = nullptr;  // zip_file_t*
    bool failed_ = false;
    std::string failure_;
    int64_t Fail(std::string why);
  };

 private:
  bool Group(const PackageLimits& limits, std::string* error);
  zip* archive_ = nullptr;
  std::mutex mutex_;
  std::map<std::string, ZipPart> parts_;  // by part-name key
};

}  // namespace xpspipe
