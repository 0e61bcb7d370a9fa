// Value data from the command line or from a file.
#include "value_source.h"

#include "messages.h"
#include "typed_value.h"

#include <plat/file_read.h>
#include <win/registry.h>

namespace vldrprn {

std::optional<std::vector<BYTE>> ValueData(const CommandLine& line, DWORD type, size_t dataWord,
                                           int* exitCode) {
  if (auto path = line.Option("file")) {
    if (line.words.size() > dataWord) {
      *exitCode = Usage("give the data either as text or with --file, not both");
      return std::nullopt;
    }
    std::vector<BYTE> data;
    std::string error;
    if (!plat::ReadRegularFile(*path, kMaxFileData, &data, &error)) {
      *exitCode = Usage(error);
      return std::nullopt;
    }
    // A number is stored in its own width; a file of another size would be read back as
    // something else than was meant.
    const size_t width = type == REG_QWORD ? 8 : type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN ? 4 : 0;
    if (width && data.size() != width) {
      *exitCode = Usage("a " + TypeName(type) + " value is " + std::to_string(width) + " bytes; the file " + *path +
                        " holds " + std::to_string(data.size()));
      return std::nullopt;
    }
    return data;
  }
  if (line.words.size() != dataWord + 1) {
    *exitCode = Usage("the value's data is missing (or give --file PATH)");
    return std::nullopt;
  }
  std::string why;
  auto data = ParseData(type, line.words[dataWord], &why);
  if (!data) *exitCode = Usage(why);
  return data;
}

}  // namespace vldrprn
