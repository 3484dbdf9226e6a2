/*
 * Holds the numeric conversions, colour parsing and box transformation that are too long for the
 * header.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/format.h"

namespace Engine {

int FloorToInt(double value) {
  using Limits = std::numeric_limits<int>;
  if (std::isnan(value)) return 0;
  // Clamped while still a double, because casting a value outside the range of `int` is undefined.
  return static_cast<int>(std::clamp<double>(std::floor(value), Limits::min(), Limits::max()));
}

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::uint32_t packed = 0;
  const char* end = text.data() + text.size();
  if (std::from_chars(text.data() + 1, end, packed, 16).ptr != end) return std::nullopt;
  // Six digits carry no alpha, so they move up a byte and become opaque: ff8000 turns into
  // ff8000ff.
  if (text.size() == 7) packed = packed << 8 | 0xff;
  return From(Vec4(packed >> 24, packed >> 16 & 0xff, packed >> 8 & 0xff, packed & 0xff) / 255.0F);
}

std::string Rect::ToString() const {
  return Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  const Vec3 size = Size();
  Vec3 reach;
  // Each column is an axis after the matrix. Summing absolute extents covers every corner: a
  // quarter turn about z makes size (2, 4, 1) into (4, 2, 1).
  for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vec3(matrix[axis]) * size[axis]);
  return Around(TransformPoint(matrix, Center()), reach);
}

}  // namespace Engine
