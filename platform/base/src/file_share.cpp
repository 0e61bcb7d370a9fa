// Share modes across handles and processes: marker locks beyond the file's data (file_share.h).
#include "file_share.h"

#include <win/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace plat::files {
namespace {

// Far beyond any data a file of this system holds; OFD locks there change nothing in the file.
constexpr off64_t kMarkerBase = 0x7FFFFFFF00000000LL;
enum Marker : off64_t { kReads = 0, kWrites = 1, kDeniesRead = 2, kDeniesWrite = 3, kGuard = 4 };

bool Lock(int fd, Marker m, short type, bool wait) {
  struct flock64 f{};
  f.l_type = type;
  f.l_whence = SEEK_SET;
  f.l_start = kMarkerBase + m;
  f.l_len = 1;
  int rc;
  do rc = fcntl64(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &f); while (rc != 0 && errno == EINTR && wait);
  return rc == 0;
}

// True when some other handle holds the marker: an exclusive lock on it cannot be placed.
bool Held(int fd, Marker m) {
  if (!Lock(fd, m, F_WRLCK, false)) return true;
  Lock(fd, m, F_UNLCK, false);
  return false;
}

}  // namespace

ShareClaim::~ShareClaim() {
  if (fd_ >= 0) ::close(fd_);
}

bool ShareClaim::Acquire(const std::string& path, DWORD access, DWORD share) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return true;  // not guarded (read-only file, a device)
  const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
  const bool deniesRead = !(share & FILE_SHARE_READ), deniesWrite = !(share & FILE_SHARE_WRITE);
  if (!Lock(fd_, kGuard, F_WRLCK, true)) return true;
  const bool clash = (reads && Held(fd_, kDeniesRead)) || (writes && Held(fd_, kDeniesWrite)) ||
                     (deniesRead && Held(fd_, kReads)) || (deniesWrite && Held(fd_, kWrites));
  if (!clash) {
    if (reads) Lock(fd_, kReads, F_RDLCK, false);
    if (writes) Lock(fd_, kWrites, F_RDLCK, false);
    if (deniesRead) Lock(fd_, kDeniesRead, F_RDLCK, false);
    if (deniesWrite) Lock(fd_, kDeniesWrite, F_RDLCK, false);
  }
  Lock(fd_, kGuard, F_UNLCK, false);
  return !clash;
}

}  // namespace plat::files
