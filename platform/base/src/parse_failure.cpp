// The thread's last XML parse failure (see plat/parse_failure.h).
#include <plat/parse_failure.h>

namespace plat {
namespace {
thread_local std::string t_parseFailure;
}  // namespace

std::string ParseFailureText() { return t_parseFailure; }
void SetParseFailureText(std::string text) { t_parseFailure = std::move(text); }
}  // namespace plat
