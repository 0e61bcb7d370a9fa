// Small helpers of the filter tests and the fuzz target: a memory stream holding a text, and
// the test name made from a table row's description.
#pragma once

#include <win/com.h>
#include <win/comptr.h>

#include <cctype>
#include <string>

namespace xpsfw::testing {

// A growable memory stream holding the text, positioned at its end.
inline win::ComPtr<IStream> StreamOf(const std::string& text) {
  win::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) return nullptr;
  ULONG written = 0;
  stream->Write(text.data(), static_cast<ULONG>(text.size()), &written);
  return stream;
}

// The letters and digits of a row's description, as a test name.
inline std::string RowName(const char* description) {
  std::string name;
  for (const char* c = description; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

}  // namespace xpsfw::testing
