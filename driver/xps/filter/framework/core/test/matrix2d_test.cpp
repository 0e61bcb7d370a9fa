// Matrix2D against cairo's matrix functions (an independent implementation of the same affine
// algebra): products in both orders, inversion and point transformation over a table of matrices
// and random ones; then what cairo does not do: saturation, singular matrices, bad arguments.
#include "core/matrix2d.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace xpsfw {
namespace {

// Converts a Matrix2D to cairo's form so that each operation can be run on both sides and compared
// element by element. cairo takes its elements as xx, yx, xy, yy, x0, y0, which is the order m11,
// m12, m21, m22, dx, dy; ExpectSame relies on the same pairing. The cairo comparisons draw their
// matrices from Samples and allow a small tolerance, while the tests of failures and saturation
// mostly compare exactly.
cairo_matrix_t ToCairo(const Matrix2D& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
  return c;
}

// Relative agreement, with an absolute floor for results that are small differences of large
// products (far below what 1/96-inch geometry can show).
void ExpectNear(double actual, double expected, const char* what) {
  // For an expected 1056 this allows 1.056e-9 + 1e-10, about 1.16e-9; for an expected 0 only the
  // floor of 1e-10 remains.
  double tolerance = 1e-12 * std::fabs(expected) + 1e-10;
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

// xy pairs with m21 and yx with m12; swapping them would compare against the transposed matrix.
void ExpectSame(const Matrix2D& m, const cairo_matrix_t& c) {
  ExpectNear(m.m11, c.xx, "m11");
  ExpectNear(m.m12, c.yx, "m12");
  ExpectNear(m.m21, c.xy, "m21");
  ExpectNear(m.m22, c.yy, "m22");
  ExpectNear(m.dx, c.x0, "dx");
  ExpectNear(m.dy, c.y0, "dy");
}

// Eight chosen matrices and 200 random ones. A matrix added here must be invertible, because the
// inversion test asserts that cairo can invert each sample and stops at the first it cannot.
std::vector<Matrix2D> Samples() {
  std::vector<Matrix2D> v = {
      {1, 0, 0, 1, 0, 0},      {2, 0, 0, 4, 10, 20},       {0, 1, -1, 0, 816, 0},
      {0.5, 0, 0, 0.5, 48, 48}, {-1, 0, 0, 1, 1056, 0},    {0.7071, 0.7071, -0.7071, 0.7071, 3, -7},
      {1, 0.25, 0.5, 1, -100, 200}, {1e-3, 0, 0, 1e3, 1e6, -1e6}};
  // The fixed seed repeats the same matrices on each run, so a failure can be reproduced.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> d(-50, 50);
  for (int i = 0; i < 200; ++i) v.emplace_back(d(random), d(random), d(random), d(random), d(random), d(random));
  return v;
}

TEST(Matrix2D, MultiplyBothOrdersMatchesCairo) {
  auto samples = Samples();
  // Each sample is paired with its successor, which gives 207 pairs from 208 matrices.
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const Matrix2D& a = samples[i];
    const Matrix2D& b = samples[i + 1];
    cairo_matrix_t ca = ToCairo(a), cb = ToCairo(b), expected;

    Matrix2D prepend = a;
    EXPECT_EQ(prepend.Multiply(&b, 0), 0);
    cairo_matrix_multiply(&expected, &cb, &ca);  // b applied first, then a
    ExpectSame(prepend, expected);

    Matrix2D append = a;
    EXPECT_EQ(append.Multiply(&b, 1), 0);
    cairo_matrix_multiply(&expected, &ca, &cb);  // a first, then b
    ExpectSame(append, expected);
  }
}

TEST(Matrix2D, TranslateAndRotateMatchCairo) {
  for (const Matrix2D& start : Samples()) {
    // The angles cover no turn, quarter turns, a negative angle and 1234.5, which is more than
    // three full turns.
    for (double degrees : {0.0, 30.0, 90.0, -45.0, 180.0, 270.0, 1234.5}) {
      Matrix2D m = start;
      m.Rotate(degrees, 1);  // rotation after the matrix
      cairo_matrix_t expected = ToCairo(start), rotation;
      // The factor equals the one Rotate uses, so both sides take sine and cosine of the same
      // radians.
      cairo_matrix_init_rotate(&rotation, degrees * 0.017453292519943295);
      // cairo allows the result to be one of the operands, so expected can be read and written
      // here.
      cairo_matrix_multiply(&expected, &expected, &rotation);
      ExpectSame(m, expected);

      // Starts again from the sample, so the translation is checked without the rotation above.
      m = start;
      m.Translate(12.5, -3, 0);  // translation before the matrix
      expected = ToCairo(start);
      cairo_matrix_translate(&expected, 12.5, -3);
      ExpectSame(m, expected);
    }
  }
}

TEST(Matrix2D, InvertAndTransformMatchCairo) {
  for (const Matrix2D& start : Samples()) {
    Matrix2D m = start;
    cairo_matrix_t expected = ToCairo(start);
    ASSERT_EQ(cairo_matrix_invert(&expected), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(m.Invert(), 0);
    ExpectSame(m, expected);

    double points[] = {0, 0, 1, 1, -20.5, 300, 816, 1056};
    double withoutTranslation[8];
    std::copy(points, points + 8, withoutTranslation);
    Matrix2D t = start;
    EXPECT_EQ(t.TransformPoints(points, 4, 1), 0);
    EXPECT_EQ(t.TransformPoints(withoutTranslation, 4, 7), 0);  // any value but 1: no translation
    cairo_matrix_t c = ToCairo(start);
    // TransformPoints has overwritten points by now, so the inputs are kept a second time for
    // cairo.
    const double original[] = {0, 0, 1, 1, -20.5, 300, 816, 1056};
    for (int i = 0; i < 4; ++i) {
      double x = original[2 * i], y = original[2 * i + 1];
      cairo_matrix_transform_point(&c, &x, &y);
      ExpectNear(points[2 * i], x, "x");
      ExpectNear(points[2 * i + 1], y, "y");
      // cairo changed x and y in place; they are reloaded before the distance transform, which
      // ignores x0 and y0.
      x = original[2 * i];
      y = original[2 * i + 1];
      cairo_matrix_transform_distance(&c, &x, &y);
      ExpectNear(withoutTranslation[2 * i], x, "distance x");
      ExpectNear(withoutTranslation[2 * i + 1], y, "distance y");
    }
  }
}

TEST(Matrix2D, KnownResults) {
  Matrix2D r;
  r.Rotate(90, 1);
  // Exact equality holds because the start is the identity: 1·cos plus a zero product leaves the
  // cosine unrounded.
  EXPECT_EQ(r.m11, std::cos(90 * 0.017453292519943295));
  EXPECT_NE(r.m11, 0.0);  // the runtime's cosine of 90 degrees, not exactly 0
  EXPECT_EQ(r.m12, 1.0);
  EXPECT_EQ(r.m21, -1.0);

  Matrix2D m;
  m.Translate(10, 20, 1);
  // Appended, the rotation acts on the translated point: (0, 0) goes to (10, 20) and then to (-20,
  // 10).
  m.Rotate(90, 1);
  double p[] = {0, 0};
  m.TransformPoints(p, 1, 1);
  EXPECT_NEAR(p[0], -20, 1e-12);
  EXPECT_NEAR(p[1], 10, 1e-12);
  m.Set(1, 0, 0, 1, 0, 0);
  m.Translate(10, 20, 1);
  // Prepended, the rotation acts first and leaves the origin in place, so only the translation
  // shows: (10, 20).
  m.Rotate(90, 0);
  p[0] = p[1] = 0;
  m.TransformPoints(p, 1, 1);
  EXPECT_NEAR(p[0], 10, 1e-12);
  EXPECT_NEAR(p[1], 20, 1e-12);

  Matrix2D inv(2, 0, 0, 4, 10, 20);
  EXPECT_EQ(inv.Invert(), 0);
  const Matrix2D expected(0.5, 0, 0, 0.25, -5, -5);
  // The inversion yields -0.0 for m12 and m21; Equals still holds because -0.0 == 0.0.
  EXPECT_TRUE(inv.Equals(&expected));
  EXPECT_TRUE(Matrix2D().IsIdentity());
}

TEST(Matrix2D, SingularMatricesAndBadArgumentsFailWithoutChange) {
  // All four determinants are exactly 0, for example 1·4 - 2·2, since IsInvertible tests against 0
  // without a tolerance.
  struct Singular {
    Matrix2D m;
  } singular[] = {{{2, 0, 0, 0, 5, 5}}, {{1, 2, 2, 4, 0, 0}}, {{0, 0, 0, 0, 1, 1}}, {{0, 3, 0, 7, 1, 1}}};
  for (Singular s : singular) {
    Matrix2D before = s.m;
    EXPECT_FALSE(s.m.IsInvertible());
    EXPECT_EQ(s.m.Invert(), 2);
    // Has to be read before Equals below, which sets status back to 0.
    EXPECT_EQ(s.m.status, 2);
    EXPECT_TRUE(s.m.Equals(&before));
    cairo_matrix_t c = ToCairo(before);
    EXPECT_NE(cairo_matrix_invert(&c), CAIRO_STATUS_SUCCESS);  // cairo agrees
  }

  Matrix2D m(1, 2, 3, 4, 5, 6);
  const Matrix2D before = m;
  const Matrix2D other(2, 0, 0, 2, 0, 0);
  for (int order : {2, -1, 100}) {
    EXPECT_EQ(m.Multiply(&other, order), 2) << order;
    // Rotate and Translate have no order check of their own; the failure comes back from Multiply.
    EXPECT_EQ(m.Rotate(30, order), 2) << order;
    EXPECT_EQ(m.Translate(1, 1, order), 2) << order;
  }
  EXPECT_EQ(m.Multiply(nullptr, 0), 2);
  EXPECT_FALSE(m.Equals(nullptr));
  // This is the status left by Equals(nullptr), whose false result alone could also mean two
  // unequal matrices.
  EXPECT_EQ(m.status, 2);
  EXPECT_EQ(m.GetElements(nullptr), 2);
  double points[] = {1, 1};
  EXPECT_EQ(m.TransformPoints(points, 0, 1), 2);
  EXPECT_EQ(m.TransformPoints(nullptr, 1, 1), 2);
  EXPECT_EQ(points[0], 1);
  // One comparison after all the failed calls shows that none of them touched an element.
  EXPECT_TRUE(m.Equals(&before));
  double e[6];
  EXPECT_EQ(m.GetElements(e), 0);
  EXPECT_EQ(e[5], 6);
}

TEST(Matrix2D, ProductsSaturateAtTheLargestDouble) {
  // Appending the scale multiplies dx as well: 1e300·1e200 overflows upwards and is clamped, while
  // dy overflows downwards.
  Matrix2D big(1e200, 0, 0, 1e200, 1e300, -1e300);
  const Matrix2D scale(1e200, 0, 0, 1e200, 0, 0);
  EXPECT_EQ(big.Multiply(&scale, 1), 0);
  EXPECT_EQ(big.m11, DBL_MAX);
  EXPECT_EQ(big.m22, DBL_MAX);
  EXPECT_EQ(big.dx, DBL_MAX);
  EXPECT_EQ(big.dy, -HUGE_VAL);  // negative infinity is not replaced
  EXPECT_EQ(big.m12, 0.0);

  EXPECT_EQ(SaturatingMulAdd(1e300, 1e300, 0, 0, 0), DBL_MAX);
  // Here each product is finite and only their sum overflows.
  EXPECT_EQ(SaturatingMulAdd(DBL_MAX, 1, DBL_MAX, 1, 0), DBL_MAX);
  EXPECT_EQ(SaturatingMulAdd(-1e300, 1e300, 0, 0, 0), -HUGE_VAL);
  EXPECT_EQ(SaturatingMulAdd(2, 3, 4, 5, 6), 32.0);
  // The first product is already infinity, and subtracting 1e300 does not bring it back into
  // range.
  EXPECT_EQ(SaturatingMulAdd(1e200, 1e200, -1, 1e300, 0), DBL_MAX);  // saturated at the end

  double p[] = {1e300, 1e300};
  Matrix2D s(1e10, 0, 0, 1e10, 0, 0);
  s.TransformPoints(p, 1, 1);
  EXPECT_EQ(p[0], DBL_MAX);
}

TEST(Matrix2D, IntersectRect) {
  // The first pair only touches, giving width 0. In the last pair 1 - 1e-17 rounds to 1 as a
  // double, so it too has width 0.
  struct Case {
    RectD a, b, out;
    bool result;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false},
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}, false},
      {{0, 0, 816, 1056}, {0, 0, 816, 1056}, {0, 0, 816, 1056}, true},
      {{0, 0, 1, 1}, {1 - 1e-17, 0, 1, 1}, {1 - 1e-17, 0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that out is written even when the result is false.
    RectD out{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&out, c.a, c.b), c.result);
    EXPECT_DOUBLE_EQ(out.x, c.out.x);
    EXPECT_DOUBLE_EQ(out.y, c.out.y);
    EXPECT_DOUBLE_EQ(out.width, c.out.width);
    EXPECT_DOUBLE_EQ(out.height, c.out.height);
  }
}

}  // namespace
}  // namespace xpsfw
