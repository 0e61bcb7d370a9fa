// Fuzz target: an XPS package through the pipeline with no filter (read, copied through, written)
// and the written package read again. What the pipeline writes must always be a package it
// reads; an input it refuses must leave no output behind.
#include "job.h"
#include "xpspipe/pipeline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/xpspipe-rewrite-XXXXXX";
    if (!mkdtemp(path.data())) __builtin_trap();
    return path;
  }();
  const std::string in = folder + "/in.xps", out = folder + "/out.xps";
  std::remove(out.c_str());
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  xpspipe::RunOptions options;
  options.input = in;
  options.output = out;
  xpspipe::RunResult result = xpspipe::RunPipeline(options);
  if (!result.ok) {
    if (std::ifstream(out)) __builtin_trap();  // a failed job leaves nothing
    return 0;
  }
  xpspipe::Job again;
  std::string error;
  if (!again.OpenInput(out, &error)) {
    std::fprintf(stderr, "the written package does not read again: %s\n", error.c_str());
    __builtin_trap();
  }
  return 0;
}
