// Share modes of open files, honoured across handles and processes.
//
// Every handle of a file holds, through a second descriptor of its own, shared locks on marker
// bytes far beyond any file data: one marker for "reads", "writes", "denies reading" and "denies
// writing" each. A new handle first looks for a holder of the markers its access and its share
// mode clash with (a write-lock attempt on the marker that is taken back at once), then places
// its own; a guard byte held exclusively around both steps makes them one step for every process.
// The locks are open-file-description locks, so two handles of one process clash as two
// processes do, and closing a handle's descriptor lets go of everything it held.
#pragma once

#include <win/types.h>

#include <string>

namespace plat::files {

class ShareClaim {
 public:
  ShareClaim() = default;
  ~ShareClaim();
  ShareClaim(const ShareClaim&) = delete;
  ShareClaim& operator=(const ShareClaim&) = delete;

  // Claims `access` (GENERIC_READ / GENERIC_WRITE) with `share` (FILE_SHARE_*) on the file at
  // `path`. False when another handle's access or share mode clashes (ERROR_SHARING_VIOLATION).
  // A file this process may not open for both reading and writing is not guarded.
  bool Acquire(const std::string& path, DWORD access, DWORD share);

 private:
  int fd_ = -1;
};

}  // namespace plat::files
