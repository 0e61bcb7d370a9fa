// Files through handles, over POSIX descriptors.
#include <win/error.h>
#include <win/file.h>
#include <win/text.h>
#include <plat/handles.h>

#include "ansi_path.h"
#include "file_share.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Win32 file calls become POSIX calls on a File, which owns a descriptor together with its share
// claim. CreateFileW opens the path, claims the share mode, and only then truncates and registers
// the object. Reading, writing, seeking and sizing find it again from its handle, and a failed
// lookup gives ERROR_INVALID_HANDLE. The position lives in the descriptor, so reads, writes and
// seeks through one handle all move the same one.
struct File : plat::KernelObject {
  int Kind() const override { return plat::kKindFile; }
  int fd = -1;
  plat::files::ShareClaim share;  // released after the descriptor (declared first, ends last)
  ~File() override {
    if (fd >= 0) ::close(fd);
  }
};

// Pass errno before another call can change it. Codes without a case, such as EIO, come out as
// ERROR_INVALID_FUNCTION.
DWORD ErrnoToWin(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    default: return ERROR_INVALID_FUNCTION;
  }
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD access, DWORD share, void*, DWORD disposition,
                          DWORD flags, HANDLE) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string native = plat::NativePath(path);
  int mode = 0;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) mode = O_RDWR;
  else if (access & GENERIC_WRITE) mode = O_WRONLY;
  else mode = O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  // Truncation waits until the share modes allow the open: a refused open changes nothing.
  const bool truncate = (mode & O_TRUNC) != 0;
  int fd = ::open(native.c_str(), (mode & ~O_TRUNC) | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetLastError(ErrnoToWin(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat st{};
  // A folder can be opened read-only without an error, so it is caught here; opened for writing it
  // fails with EISDIR, which maps to the same code.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<File>();
  // From here the File owns the descriptor, so the failure returns below close it by dropping f.
  f->fd = fd;
  // Acquire opens the path a second time without creating it, so the open above must come first;
  // otherwise a new file would go unguarded.
  if (!f->share.Acquire(native, access, share)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    SetLastError(ErrnoToWin(errno));
    return INVALID_HANDLE_VALUE;
  }
  // The table keeps the File alive until the handle is closed.
  return plat::RegisterHandle(f);
}

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, void* security, DWORD disposition,
                          DWORD flags, HANDLE templateFile) {
  std::u16string wide;
  if (!plat::files::AnsiPath(path, &wide)) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide.c_str(), access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void*) {
  // Cleared first, so that every failure below reports zero bytes.
  if (read) *read = 0;
  auto f = plat::Lookup<File>(file, plat::kKindFile);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A null buffer is accepted when nothing is to be read.
  if (!buffer && toRead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ssize_t n;
  do n = ::read(f->fd, buffer, toRead); while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(ErrnoToWin(errno));
    return FALSE;
  }
  // At the end of the file n is 0: the call succeeds with a count of 0, which is how a caller sees
  // the end.
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, void*) {
  if (written) *written = 0;
  auto f = plat::Lookup<File>(file, plat::kKindFile);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const char* p = static_cast<const char*>(buffer);
  DWORD done = 0;
  // One write may take only part of the data. If 4 of 10 bytes are taken, the next round writes 6
  // from p + 4.
  while (done < toWrite) {
    ssize_t n = ::write(f->fd, p + done, toWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ErrnoToWin(errno));
      // Bytes written before the failure are still reported.
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  auto f = plat::Lookup<File>(file, plat::kKindFile);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  // The low half is widened unsigned, or its sign bit would overwrite the high half: high 1 with
  // low -1 gives 0x1FFFFFFFF. Without a high half the distance keeps its sign, so -1 steps back
  // one byte.
  int64_t dist = distanceHigh ? ((static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance))
                              : static_cast<int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off64_t r = ::lseek64(f->fd, dist, whence);
  if (r < 0) {
    // The method has been checked already, so EINVAL is taken to mean a target before the start of
    // the file.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrnoToWin(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(r >> 32);
  // A valid low half can equal INVALID_SET_FILE_POINTER, so the cleared error is what tells
  // success from failure.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(r);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto f = plat::Lookup<File>(file, plat::kKindFile);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  struct stat64 st{};
  if (fstat64(f->fd, &st) != 0) {
    SetLastError(ErrnoToWin(errno));
    return INVALID_FILE_SIZE;
  }
  // A file of 5 GiB (5368709120 bytes) gives 1 here and 1073741824 as the result.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
  // Cleared because a size's low half can equal INVALID_FILE_SIZE.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(st.st_size);
}

BOOL WINAPI DeleteFileW(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Only the name goes: descriptors already open keep the data until they are closed.
  if (::unlink(plat::NativePath(path).c_str()) != 0) {
    SetLastError(ErrnoToWin(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
  std::u16string wide;
  if (!plat::files::AnsiPath(path, &wide)) return FALSE;
  return DeleteFileW(wide.c_str());
}

DWORD WINAPI GetFileAttributesW(LPCWSTR path) {
  struct stat st{};
  if (!path || ::stat(plat::NativePath(path).c_str(), &st) != 0) {
    SetLastError(ErrnoToWin(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR path, void*) {
  if (!path || ::mkdir(plat::NativePath(path).c_str(), 0755) != 0) {
    // ErrnoToWin would turn EEXIST into ERROR_FILE_EXISTS, the code for files; a folder needs its
    // own.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrnoToWin(errno));
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
