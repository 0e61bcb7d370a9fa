// Feeds arbitrary bytes to the reader of the stored job-control record: a mode byte, then the
// image. A valid image must survive being written again and read back unchanged, and the
// interim form built from it must give a request.
#include "../cipher_modes.h"

#include "auth/control_info.h"
#include "auth/interim_form.h"
#include "auth/job_control_request.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzmodes::UseMode(data[0]);
  std::vector<BYTE> image(data + 1, data + size);  // the reader gets the value in its own buffer
  ControlInfoRecord* first = Usr_AllocControlInfo();
  ControlInfoRecord* again = Usr_AllocControlInfo();
  DWORD renewal = 0;
  if (Ctl_ParseImage(nullptr, image.data(), static_cast<DWORD>(image.size()), first, &renewal) ==
      ControlImageState::kValid) {
    std::vector<BYTE> rebuilt(ctlimage::kBytes);
    if (!Ctl_BuildImage(nullptr, renewal, *first, rebuilt.data())) std::abort();
    if (Ctl_ParseImage(nullptr, rebuilt.data(), ctlimage::kBytes, again, nullptr) != ControlImageState::kValid ||
        std::memcmp(first, again, sizeof(ControlInfoRecord)) != 0)
      std::abort();
    ControlEntryNode* list = nullptr;
    std::vector<BYTE> form(kInterimFormBytes);
    if (Usr_ListControlEntries(first, &list) && Usr_BuildInterimForm(nullptr, first, form.data(), list)) {
      JobControlRequest* request = Usr_BuildJobControlRequest(nullptr, form.data());
      if (!request) std::abort();
      Usr_FreeJobControlRequest(request);
    }
    Usr_FreeControlEntries(list);
  }
  Usr_FreeControlInfo(first);
  Usr_FreeControlInfo(again);
  return 0;
}
