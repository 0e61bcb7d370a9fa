// Reading a whole file that comes from outside (a ticket, a description, value data): only a
// regular file, only up to a limit the caller names, and every refusal worded with the path and
// its cause, so a tool can pass the message on as it stands.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
// Reads the file at `path` into `bytes`. False, with `error` naming the path, when it is absent,
// a folder or another kind of non-regular file, larger than `limit` bytes, or a read fails.
PLATAPI bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>* bytes,
                             std::string* error);
// True when the path names a regular file (following links); else false with `error` worded as
// ReadRegularFile words it ("'x' is a folder, not a file", "cannot read 'x': No such file...").
PLATAPI bool CheckRegularFile(const std::string& path, std::string* error);
// True when both paths exist and name the same file (one device, one inode).
PLATAPI bool SameFile(const std::string& a, const std::string& b);
// A byte count in the unit a person reads best ("4 MiB", "512 KiB", "100 bytes").
PLATAPI std::string ByteCountText(uint64_t bytes);
}  // namespace plat
