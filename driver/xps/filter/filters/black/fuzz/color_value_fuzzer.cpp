// Colour values and part references from page markup: the input's first line is an attribute
// value recoloured as Fill under each profile space, the rest a reference resolved against a page
// and an ICC header read for its space. Nothing may crash, and a recoloured value must itself
// parse as a black colour that is left alone.
#include "parts/part_uri.h"
#include "profile_color_space.h"
#include "recolor_attribute.h"

#include <win/text.h>

#include <cstdlib>
#include <string>

namespace {

class AnySpace : public xpsblack::ProfileSpaceLookup {
 public:
  explicit AnySpace(xpsblack::ProfileColorSpace space) : space_(space) {}
  xpsblack::ProfileColorSpace SpaceOf(const std::u16string&) override { return space_; }

 private:
  xpsblack::ProfileColorSpace space_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t line = text.find('\n');
  std::u16string value = win::Utf8ToUtf16(text.substr(0, line));
  std::u16string rest = line == std::string::npos ? u"" : win::Utf8ToUtf16(text.substr(line + 1));
  using Space = xpsblack::ProfileColorSpace;
  for (Space space : {Space{}, Space{Space::Rgb, 3}, Space{Space::Cmyk, 4}, Space{Space::NColor, 6}}) {
    AnySpace profiles(space);
    std::u16string black, again;
    int changed = 0, changedAgain = 0;
    if (SUCCEEDED(xpsblack::RecolorAttribute(u"Fill", value, &profiles, &black, &changed)) && changed) {
      if (FAILED(xpsblack::RecolorAttribute(u"Fill", black, &profiles, &again, &changedAgain))) std::abort();
      // Black recoloured again keeps its text.
      if (changedAgain && again != black) std::abort();
    }
  }
  std::u16string absolute;
  if (SUCCEEDED(xpsfw::ResolveRelativeUri(u"/Documents/1/Pages/1.fpage", rest, &absolute)) &&
      !absolute.empty() && absolute[0] == u'/' && absolute.find(u"/../") != std::u16string::npos)
    std::abort();
  xpsblack::ReadProfileColorSpace(data, size);
  return 0;
}
