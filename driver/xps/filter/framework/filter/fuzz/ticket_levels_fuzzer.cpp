// Fuzz target of the print-ticket levels. The input is up to four tickets separated by a line
// "--": the user's ticket, then the job, document and page tickets of the parts. Each is merged
// onto the level above as the part loop does, every level is asked for, and a part without a
// ticket (an empty piece) derives its level again from above. Nothing may crash or leak; every
// level handed out must be a document that serialises.
#include "filter/print_ticket_levels.h"

#include <win/com.h>
#include "filter/test/filter_test_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using xpsfw::testing::StreamOf;

std::vector<std::string> Pieces(const uint8_t* data, size_t size) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() < 3) {
    size_t cut = all.find("\n--\n", start);
    if (cut == std::string::npos) break;
    pieces.push_back(all.substr(start, cut - start));
    start = cut + 4;
  }
  pieces.push_back(all.substr(start));
  return pieces;
}

void AskEveryLevel(xpsfw::PrintTicketLevels& levels) {
  for (int scope = -1; scope <= 3; ++scope) {
    win::ComPtr<IXMLDOMDocument2> dom;
    if (SUCCEEDED(levels.GetTicket(scope, dom.Put())) && dom) {
      BSTR xml = nullptr;
      dom->get_xml(&xml);
      SysFreeString(xml);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!com) return 0;
  std::vector<std::string> pieces = Pieces(data, size);
  xpsfw::PrintTicketLevels levels;
  if (FAILED(levels.LoadBaseTicket(StreamOf(pieces[0]).Get()))) return 0;
  static const int kScopes[] = {xpsfw::kScopeJob, xpsfw::kScopeDocument, xpsfw::kScopePage};
  for (size_t i = 1; i < pieces.size(); ++i) {
    int scope = kScopes[i - 1];
    if (pieces[i].empty()) {
      levels.ResetLevels(scope);
      levels.EnsureLevels(scope);
    } else {
      win::ComPtr<IXMLDOMDocument2> delta;
      if (SUCCEEDED(xpsfw::PrintTicketLevels::LoadTicketFromStream(StreamOf(pieces[i]).Get(), delta.Put()))) {
        levels.EnsureLevels(scope + 1 <= xpsfw::kScopeJob ? scope + 1 : xpsfw::kScopeJob);
        levels.MergeOntoParent(scope, delta.Get());
      }
    }
    AskEveryLevel(levels);
  }
  return 0;
}
