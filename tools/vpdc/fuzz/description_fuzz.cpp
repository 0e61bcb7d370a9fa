// Fuzz target: a model description through vpdc's parser and image writer. A description either
// compiles or is refused with an Error naming its line; nothing else may happen.
#include "description.h"
#include "image_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    std::vector<uint8_t> image = vpdc::WriteImage(vpdc::Parse(text, "fuzz.vpd.txt"), "fuzz.vpd.txt");
    if (image.size() < 8) __builtin_trap();  // a compiled image always has its header
  } catch (const vpdc::Error&) {
  }
  return 0;
}
