// Value data from the command line or from a file.
#include "value_source.h"

#include "messages.h"
#include "typed_value.h"

#include <fstream>
#include <iterator>

namespace vldrprn {

std::optional<std::vector<BYTE>> ValueData(const CommandLine& line, DWORD type, size_t dataWord,
                                           int* exitCode) {
  if (auto path = line.Option("file")) {
    if (line.words.size() > dataWord) {
      *exitCode = Usage("give the data either as text or with --file, not both");
      return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
      *exitCode = Usage("cannot read the file " + *path);
      return std::nullopt;
    }
    std::vector<BYTE> data;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      data.insert(data.end(), buf, buf + in.gcount());
      if (data.size() > kMaxFileData) {
        *exitCode = Usage("the file " + *path + " is larger than a value may be (4 MiB)");
        return std::nullopt;
      }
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
