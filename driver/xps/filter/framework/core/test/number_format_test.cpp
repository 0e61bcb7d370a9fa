// The numbers the framework writes (NumberText's "%.6f", the part names' "%ld" and "%d") checked
// against glibc's printf in the C locale, over chosen edge values and a spread of random ones.
#include "core/number_text.h"
#include "core/wide_string_buffer.h"
#include "xd_test_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace xpsfw {
namespace {

// Compares the framework's number formatting with snprintf, string against string, so a single
// differing digit fails. The fixture sets the C locale before each test because snprintf takes its
// decimal point from the locale.
class CLocale : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

std::string Printf(const char* format, double v) {
  // The longest text, -DBL_MAX, needs 309 digits, a sign, a point and six decimals: 317
  // characters, which fits.
  char buf[512];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

TEST_F(CLocale, SixDecimalsMatchPrintf) {
  // Several values sit close to a rounding boundary in the seventh decimal, or carry through many
  // nines, as 999999.9999995 does.
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 816, 1056, 0.0000005, 0.0000015, 0.0000025,
                                0.1, 0.7, 1.0 / 3, 2.0 / 3, 123456.1234565, 999999.9999995, 1e15,
                                -1e15, 4503599627370495.5, 1e-300, 96.0 / 600 * 7, 1e22, DBL_MAX,
                                -DBL_MAX, DBL_MIN, 0.125, 2.675, 1.0000005};
  std::mt19937_64 random(20261231);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 4000; ++i) values.push_back(spread(random));
  // Scaling by 2^-30 to 2^30 varies the magnitude far beyond the plain spread.
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(spread(random), exponent(random)));
  for (double v : values) {
    NumberText n(v);
    EXPECT_EQ(test::Narrow(n.Text()), Printf("%.6f", v)) << v;
  }
}

TEST_F(CLocale, LongAndIntMatchPrintf) {
  // The smallest value is written as a difference because 2147483648 does not fit an int.
  std::vector<int32_t> values = {0, 1, -1, 9, 10, 2147483647, -2147483647 - 1, 1767139200,
                                 -1767139200, 4096, 65535, 65536};
  std::mt19937 random(8);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<int32_t>(random()));
  for (int32_t v : values) {
    WideStringBuffer b;
    b.Format(u"%ld|%d|%lu", static_cast<LONG>(v), v, static_cast<ULONG>(v));
    char expected[64];
    // The value is 32 bits wide, so %d and %u serve as reference for %ld and %lu: -1 gives
    // "-1|-1|4294967295".
    std::snprintf(expected, sizeof expected, "%d|%d|%u", v, v, static_cast<uint32_t>(v));
    EXPECT_EQ(test::Narrow(b.Text()), expected) << v;
  }
}

}  // namespace
}  // namespace xpsfw
