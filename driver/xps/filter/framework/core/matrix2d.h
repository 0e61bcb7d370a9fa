// Matrix2D: the affine transform with which pages are placed on sheets and watermark text is
// rotated and positioned; its elements end up in RenderTransform attributes.
//
// It follows the XPS convention: a point is a row vector (x, y, 1) multiplied from the left, so
// (x, y) maps to (x·m11 + y·m21 + dx, x·m12 + y·m22 + dy). Operations never throw: each records
// success (0) or failure (2: a null argument, a bad order flag, a singular matrix, an empty point
// list) in `status`, and a failed operation leaves the elements as they were. Sums of products
// saturate at the largest double instead of becoming +infinity.
#pragma once

#include <win/types.h>

namespace xpsfw {

// a·b + c·d + e, with +infinity replaced by the largest double (negative infinity stays).
double SaturatingMulAdd(double a, double b, double c, double d, double e);

// A rectangle of four doubles: x, y, width, height.
struct RectD {
  double x;
  double y;
  double width;
  double height;
};

// Writes the intersection of r1 and r2 into out (always); true when it is wider and higher than
// 2^-52.
bool IntersectRect(RectD* out, const RectD& r1, const RectD& r2);

class Matrix2D {
 public:
  static constexpr LONG kOk = 0;
  static constexpr LONG kFailed = 2;
  // Multiply orders: kPrepend applies the other matrix first, kAppend this one first.
  static constexpr int kPrepend = 0;
  static constexpr int kAppend = 1;

  Matrix2D() : Matrix2D(1, 0, 0, 1, 0, 0) {}
  Matrix2D(double m11, double m12, double m21, double m22, double dx, double dy);

  LONG Set(double m11, double m12, double m21, double m22, double dx, double dy);
  // m11, m12, m21, m22, dx, dy.
  LONG GetElements(double* elements);
  bool IsInvertible();
  bool Equals(const Matrix2D* other);
  bool IsIdentity();
  LONG Multiply(const Matrix2D* other, int order);
  LONG Translate(double tx, double ty, int order);
  LONG Rotate(double degrees, int order);
  LONG Invert();
  // points holds count (x, y) pairs, changed in place; the translation is applied when
  // withTranslation is 1.
  LONG TransformPoints(double* points, int count, int withTranslation);

  double m11, m12, m21, m22, dx, dy;
  LONG status = kOk;
};

}  // namespace xpsfw
