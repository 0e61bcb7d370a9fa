// Two modules linked with the framework each keep their own part-name counters, as every filter
// module must: the counters of one never move when the other makes names.
#include <win/module.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ProbeFn = int(WINAPI*)(int);

HMODULE LoadProbe(const char* file) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  if (!bin) return nullptr;
  std::u16string path = win::Utf8ToUtf16(std::string(bin) + "/" + file);
  return LoadLibraryW(path.c_str());
}

TEST(FrameworkModules, EachModuleKeepsItsOwnCounters) {
  HMODULE a = LoadProbe("FWPROBEA.DLL");
  HMODULE b = LoadProbe("FWPROBEB.DLL");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  auto makeA = win::GetProc<ProbeFn>(a, "ProbeMakeName");
  auto makeB = win::GetProc<ProbeFn>(b, "ProbeMakeName");
  ASSERT_NE(makeA, nullptr);
  ASSERT_NE(makeB, nullptr);
  ASSERT_NE(makeA, makeB);

  for (int i = 1; i <= 5; ++i) EXPECT_EQ(makeA(1), 1 + i);  // counters start at 1 in each module
  EXPECT_EQ(makeB(1), 2);
  EXPECT_EQ(makeA(1), 7);
  EXPECT_EQ(makeB(3), 2);
  EXPECT_EQ(makeA(3), 2);
  EXPECT_EQ(makeA(9), -1);

  FreeLibrary(a);
  FreeLibrary(b);
  // Loaded again, a module starts over: its state went with it.
  a = LoadProbe("FWPROBEA.DLL");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(win::GetProc<ProbeFn>(a, "ProbeMakeName")(1), 2);
  FreeLibrary(a);
}

}  // namespace
