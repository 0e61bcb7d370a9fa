// vpdc: compiles a model description (docs/vpd-format.md) into a model-data file.
//
//   vpdc DESCRIPTION -o OUTPUT
//
// Errors name the description's file and line; nothing is written then.
#include "description.h"
#include "image_writer.h"

#include <plat/file_read.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {
// Far above any model description; a description is a few hundred kilobytes.
constexpr uint64_t kMaxDescription = 64u << 20;
}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (input.empty() && !a.empty() && a[0] != '-') input = a;
    else {
      std::cerr << "usage: vpdc DESCRIPTION -o OUTPUT\n";
      return 2;
    }
  }
  if (input.empty() || output.empty()) {
    std::cerr << "usage: vpdc DESCRIPTION -o OUTPUT\n";
    return 2;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(output, ignored)) {
    std::cerr << "vpdc: the output " << output << " is a folder; name the model-data file to write\n";
    return 1;
  }
  if (plat::SameFile(input, output)) {
    std::cerr << "vpdc: the output " << output << " is the description itself; name another file\n";
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!plat::ReadRegularFile(input, kMaxDescription, &bytes, &error)) {
    std::cerr << "vpdc: " << error << "\n";
    return 1;
  }
  std::vector<uint8_t> image;
  try {
    image = vpdc::WriteImage(vpdc::Parse(std::string(bytes.begin(), bytes.end()), input), input);
  } catch (const vpdc::Error& e) {
    std::cerr << "vpdc: " << e.message << "\n";
    return 1;
  }
  // The image goes into a new file beside the output ("x": never one that exists already, so no
  // file of the user's is overwritten), which then replaces the output in one rename.
  std::string temp;
  std::FILE* out = nullptr;
  for (int n = 0; !out && n < 100; ++n) {
    temp = output + ".tmp" + (n ? std::to_string(n) : std::string());
    out = std::fopen(temp.c_str(), "wbx");
  }
  if (!out) {
    std::cerr << "vpdc: cannot write " << output << " (no new file can be made beside it)\n";
    return 1;
  }
  const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
  if (std::fclose(out) != 0 || !written) {
    std::cerr << "vpdc: cannot write " << output << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::cerr << "vpdc: cannot write " << output << ": " << std::strerror(errno) << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
