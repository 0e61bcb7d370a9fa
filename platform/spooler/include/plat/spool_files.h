// Where the spooler leaves the raw bytes of print jobs: one spool file per job in the spool folder
// under the layer's root folder, for a test or a port stand-in to read.
#pragma once

#include <win/types.h>

#include <string>

namespace plat {
// The spool file of a queue's job (native path), or empty when the queue has no such job.
PLATAPI std::string JobSpoolFile(const std::u16string& queue, DWORD jobId);
}  // namespace plat
