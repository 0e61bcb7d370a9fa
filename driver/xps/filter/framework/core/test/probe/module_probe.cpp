// A small module built on the framework, as a filter module is: it exports the next counter value
// of a part-name kind and the number of names it made, so a test can load two such modules and
// see that each keeps its own process-wide state.
#include "core/part_name_generator.h"

#include <win/bstr.h>

extern "C" VLDR_EXPORT int WINAPI ProbeMakeName(int kind) {
  xpsfw::PartNameGenerator generator(u"Probe");
  BSTR name = nullptr;
  if (FAILED(generator.MakeName(kind, &name))) return -1;
  SysFreeString(name);
  return xpsfw::PartNameGenerator::PeekCounter(kind);
}
