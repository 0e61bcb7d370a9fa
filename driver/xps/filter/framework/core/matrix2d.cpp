// Matrix2D: products, inversion and point transformation with saturating sums.
#include "core/matrix2d.h"

#include <cfloat>
#include <cmath>

namespace xpsfw {

namespace {
// Translates and rotates by building a temporary matrix and handing it to Multiply, so the order
// check and the returned status come from there; IsIdentity leans on Equals in the same way, and
// Invert asks IsInvertible first. Products and transformed points go through SaturatingMulAdd.
// Queries also write `status`, so it speaks only for the latest call and must be read before the
// next one.
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kIntersectEpsilon = 2.220446e-16;
}  // namespace

double SaturatingMulAdd(double a, double b, double c, double d, double e) {
  // The framework is compiled for SSE2 arithmetic: every step is rounded to double, so a product
  // beyond the double range becomes infinity here rather than living on in x87 extended precision.
  double r = a * b + c * d + e;
  // Only the finished sum is clamped. Negative infinity and NaN fail the comparison and pass
  // through unchanged.
  return r > DBL_MAX ? DBL_MAX : r;
}

bool IntersectRect(RectD* out, const RectD& r1, const RectD& r2) {
  double x = std::fmax(r1.x, r2.x);
  double y = std::fmax(r1.y, r2.y);
  out->x = x;
  out->y = y;
  // Far edge minus near edge, so rectangles that lie apart give negative sizes: x 0..10 against
  // 20..25 gives min(10, 25) - 20 = -10. Callers must go by the result before using out as an
  // area.
  out->width = std::fmin(r1.x + r1.width, r2.x + r2.width) - x;
  out->height = std::fmin(r1.y + r1.height, r2.y + r2.height) - y;
  return out->width > kIntersectEpsilon && out->height > kIntersectEpsilon;
}

Matrix2D::Matrix2D(double a, double b, double c, double d, double e, double f)
    : m11(a), m12(b), m21(c), m22(d), dx(e), dy(f) {}

LONG Matrix2D::Set(double a, double b, double c, double d, double e, double f) {
  m11 = a;
  m12 = b;
  m21 = c;
  m22 = d;
  dx = e;
  dy = f;
  return status = kOk;
}

LONG Matrix2D::GetElements(double* elements) {
  if (!elements) return status = kFailed;
  const double values[6] = {m11, m12, m21, m22, dx, dy};
  for (int i = 0; i < 6; ++i) elements[i] = values[i];
  return status = kOk;
}

bool Matrix2D::IsInvertible() {
  status = kOk;
  return m11 * m22 - m21 * m12 != 0;
}

bool Matrix2D::Equals(const Matrix2D* other) {
  if (!other) {
    status = kFailed;
    return false;
  }
  status = kOk;
  // Exact comparison without tolerance: -0.0 equals 0.0, but a matrix that is an identity only up
  // to rounding is not equal to one.
  return m11 == other->m11 && m12 == other->m12 && m21 == other->m21 && m22 == other->m22 &&
         dx == other->dx && dy == other->dy;
}

bool Matrix2D::IsIdentity() {
  const Matrix2D identity(1, 0, 0, 1, 0, 0);
  return Equals(&identity);
}

LONG Matrix2D::Multiply(const Matrix2D* other, int order) {
  // The unsigned cast turns a negative order into a huge value, so one comparison rejects both -1
  // and 2.
  if (!other || static_cast<unsigned>(order) >= 2) return status = kFailed;
  // The elements are overwritten one by one below while later lines still need the old ones, hence
  // the copy.
  const Matrix2D self = *this;
  // Order 0: other × this (other first); order 1: this × other (this first).
  const Matrix2D& a = order == kPrepend ? *other : self;
  const Matrix2D& b = order == kPrepend ? self : *other;
  m11 = SaturatingMulAdd(a.m11, b.m11, a.m12, b.m21, 0);
  m12 = SaturatingMulAdd(a.m11, b.m12, a.m12, b.m22, 0);
  m21 = SaturatingMulAdd(a.m21, b.m11, a.m22, b.m21, 0);
  m22 = SaturatingMulAdd(a.m21, b.m12, a.m22, b.m22, 0);
  dx = SaturatingMulAdd(a.dx, b.m11, a.dy, b.m21, b.dx);
  dy = SaturatingMulAdd(a.dx, b.m12, a.dy, b.m22, b.dy);
  return status = kOk;
}

LONG Matrix2D::Translate(double tx, double ty, int order) {
  const Matrix2D t(1, 0, 0, 1, tx, ty);
  return Multiply(&t, order);
}

LONG Matrix2D::Rotate(double degrees, int order) {
  double radians = degrees * kDegreesToRadians;
  double c = std::cos(radians), s = std::sin(radians);
  // Row-vector form: at 90 degrees (1, 0) maps to (c, s), about (0, 1).
  const Matrix2D r(c, s, -s, c, 0, 0);
  return Multiply(&r, order);
}

LONG Matrix2D::Invert() {
  if (!IsInvertible()) return status = kFailed;
  const Matrix2D o = *this;
  double det = SaturatingMulAdd(o.m11, o.m22, -o.m12, o.m21, 0);
  m11 = o.m22 / det;
  m12 = -o.m12 / det;
  m21 = -o.m21 / det;
  m22 = o.m11 / det;
  // The translation is undone through the inverted linear part. For (2, 0, 0, 4, 10, 20) det is 8
  // and dx is (20·0 - 10·4) / 8 = -5.
  dx = (o.dy * o.m21 - o.dx * o.m22) / det;
  dy = (o.dx * o.m12 - o.dy * o.m11) / det;
  return status = kOk;
}

LONG Matrix2D::TransformPoints(double* points, int count, int withTranslation) {
  if (!points || count <= 0) return status = kFailed;
  double tx = withTranslation == 1 ? dx : 0, ty = withTranslation == 1 ? dy : 0;
  for (int i = 0; i < count; ++i) {
    // Both coordinates are read before either is written, since the new y also needs the old x.
    double x = points[2 * i], y = points[2 * i + 1];
    points[2 * i] = SaturatingMulAdd(x, m11, y, m21, tx);
    points[2 * i + 1] = SaturatingMulAdd(x, m12, y, m22, ty);
  }
  return status = kOk;
}

}  // namespace xpsfw
