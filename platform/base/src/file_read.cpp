// Whole-file reads with checks, over POSIX descriptors.
#include <plat/file_read.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string ByteCountText(uint64_t bytes) {
  constexpr uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->clear();
  // Opened without blocking, so that a pipe or device named by mistake is refused rather than
  // waited on; the checks below are made on the descriptor that is read. Large-file access, so
  // that a file of 2 GiB or more is refused for its size rather than with EOVERFLOW.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_LARGEFILE)};
  if (file.fd < 0) {
    *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat64 st{};
  if (fstat64(file.fd, &st) != 0) {
    *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = Quoted(path) + " is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = Quoted(path) + " is not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    *error = Quoted(path) + " is larger than the limit of " + ByteCountText(limit);
    return false;
  }
  int flags = ::fcntl(file.fd, F_GETFL);
  if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  bytes->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  for (;;) {
    // A file that grows while it is read is read up to the limit and one byte more.
    if (done == bytes->size()) {
      if (done > limit) break;
      bytes->resize(done + 65536);
    }
    ssize_t n = ::read(file.fd, bytes->data() + done, bytes->size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
      bytes->clear();
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > limit) {
    *error = Quoted(path) + " is larger than the limit of " + ByteCountText(limit);
    bytes->clear();
    return false;
  }
  bytes->resize(done);
  return true;
}

bool CheckRegularFile(const std::string& path, std::string* error) {
  struct stat64 st{};
  if (::stat64(path.c_str(), &st) != 0) {
    *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = Quoted(path) + " is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = Quoted(path) + " is not a regular file";
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat64 sa{}, sb{};
  if (::stat64(a.c_str(), &sa) != 0 || ::stat64(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace plat
