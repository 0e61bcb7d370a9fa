// Why the calling thread's last XML parse failed, as the layer's XML readers (the DOM document
// and the SAX reader) record it: "line L, column C: what" for a document that is not well-formed
// or goes past one of the readers' limits. A caller that reports a failed part adds it to its
// message; the readers' HRESULTs stay what the system's code expects.
#pragma once

#include <win/types.h>

#include <string>

namespace plat {
// Empty when the thread's last parse succeeded, or none ran since ClearParseFailure.
PLATAPI std::string ParseFailureText();
PLATAPI void SetParseFailureText(std::string text);
inline void ClearParseFailure() { SetParseFailureText({}); }
}  // namespace plat
