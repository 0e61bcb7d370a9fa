// The output package's file, through a temporary file and one rename.
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xpspipe {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The permissions a newly created file gets in this process (0666 less the file-creation mask).
unsigned NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

bool OutputFile::Check(const std::string& path, std::string* error) {
  path_ = target_ = path;
  mode_ = NewFileMode();
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      // A dangling link: the file it names is the one to create.
      char resolved[PATH_MAX];
      ssize_t n = ::readlink(path.c_str(), resolved, sizeof resolved - 1);
      if (n > 0) {
        resolved[n] = 0;
        target_ = resolved[0] == '/' ? std::string(resolved) : FolderOf(path) + "/" + resolved;
      }
      return true;
    }
    *error = "cannot write the output " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = "the output " + Quoted(path) + " is a folder; name the package file to write";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = "the output " + Quoted(path) + " is not a regular file";
    return false;
  }
  mode_ = st.st_mode & 07777;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) target_ = resolved;
  return true;
}

bool OutputFile::Create(std::string* error) {
  std::string name = target_.substr(target_.rfind('/') == std::string::npos ? 0 : target_.rfind('/') + 1);
  std::string pattern = FolderOf(target_) + "/." + name + ".XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write the output " + Quoted(path_) + ": cannot create a file in " + Quoted(FolderOf(target_)) +
             ": " + std::strerror(errno);
    return false;
  }
  // libzip keeps the mode of the file it replaces; the finished output gets the one it should.
  ::fchmod(fd, static_cast<mode_t>(mode_));
  ::close(fd);
  temporary_ = pattern;
  return true;
}

bool OutputFile::Commit(std::string* error) {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    *error = "cannot write the output " + Quoted(path_) + ": " + std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

OutputFile::~OutputFile() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

}  // namespace xpspipe
