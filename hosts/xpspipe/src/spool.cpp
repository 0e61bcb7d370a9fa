// The spool file over an unlinked temporary file.
#include "spool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace xpspipe {

Spool::~Spool() {
  // The file has no name after Open, so closing the descriptor is what gives its disk space back.
  if (fd_ >= 0) close(fd_);
}

bool Spool::Open(std::string* error) {
  const char* dir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkstemp writes the chosen name into this string, which unlink
  // then uses.
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/xpspipe-spool-XXXXXX";
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    *error = "cannot create the spool file: " + std::string(std::strerror(errno));
    return false;
  }
  unlink(pattern.c_str());
  return true;
}

std::optional<SpoolExtent> Spool::Append(const void* bytes, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  SpoolExtent extent{end_, count};
  const char* p = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < count) {
    // Writes may be partial: at end_ 100 with 50 bytes, a write of 30 continues at 130. end_ moves
    // only after success, so a failed append's bytes get overwritten by the next.
    ssize_t n = pwrite(fd_, p + done, count - done, static_cast<off_t>(end_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  end_ += count;
  return extent;
}

bool Spool::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  char* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    // pread leaves the file position alone, so no lock is needed. Reaching the end of the file
    // early returns false.
    ssize_t n = pread(fd_, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace xpspipe
