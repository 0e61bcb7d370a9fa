// Parsing XML text into a tree with the rules of the DOM: no document type declaration (one is
// a parse error), no entity other than the predefined ones and character references, no network,
// namespace errors are errors, and white-space-only text dropped unless asked to keep it.
#pragma once

#include "xml_tree.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat::xml {

struct ParseFailure {
  long code = 0;  // 0xC00CE000 | the parser's error number; kDoctypeProhibited for a DOCTYPE
  std::string reason;
  long line = 0;
  long column = 0;
};

inline constexpr long kDoctypeProhibited = static_cast<long>(0xC00CEFFFu);
inline constexpr long kEmptyDocument = static_cast<long>(0xC00CE558u);
// Largest document the DOM loads (bytes).
inline constexpr size_t kMaxDocumentBytes = 64u << 20;

// Parses bytes into a new tree, or gives null and fills *failure. `fromText`: the bytes are the
// UTF-8 form of a text string, so encoding declarations inside are ignored.
std::shared_ptr<Tree> Parse(std::string_view bytes, bool fromText, bool preserveWhiteSpace,
                            ParseFailure* failure);

// Keeps libxml2's reports away from stderr while a DOM call runs on this thread.
class QuietErrors {
 public:
  QuietErrors();
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  xmlStructuredErrorFunc oldFunc_;
  void* oldContext_;
};

}  // namespace plat::xml
