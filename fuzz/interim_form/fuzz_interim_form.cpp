// Feeds arbitrary bytes to the builder of the job-control request: a mode byte, then a stored
// interim form, and every entry's bytes to the date text.
#include "../cipher_modes.h"

#include "auth/interim_form.h"
#include "auth/job_control_request.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzmodes::UseMode(data[0]);
  std::vector<BYTE> form(kInterimFormBytes, 0);
  std::memcpy(form.data(), data + 1, std::min<size_t>(size - 1, form.size()));
  JobControlRequest* request = Usr_BuildJobControlRequest(nullptr, form.data());
  if (request) {
    if (request->count < 0 || request->count > 10) std::abort();
    for (SHORT i = 0; i < request->count; ++i)
      if (!request->entries[i].key) std::abort();
    Usr_FreeJobControlRequest(request);
  }
  for (DWORD i = 0; i < interim::kEntrySlots; ++i) {
    char text[128];
    Usr_FormatDateTime(form.data() + interim::kEntriesAt + i * interim::kEntryBytes, text, sizeof text);
    if (std::strlen(text) >= sizeof text) std::abort();
  }
  return 0;
}
