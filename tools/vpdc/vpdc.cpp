// vpdc: compiles a model description (docs/vpd-format.md) into a model-data file.
//
//   vpdc DESCRIPTION -o OUTPUT
//
// Errors name the description's file and line; nothing is written then.
#include "description.h"
#include "image_writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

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
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "vpdc: cannot read " << input << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<uint8_t> image;
  try {
    image = vpdc::WriteImage(vpdc::Parse(text.str(), input), input);
  } catch (const vpdc::Error& e) {
    std::cerr << "vpdc: " << e.message << "\n";
    return 1;
  }
  std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
      std::cerr << "vpdc: cannot write " << output << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::cerr << "vpdc: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
