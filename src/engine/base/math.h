#pragma once

#include <cstdint>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Vectors start as zero and matrices as the identity. x runs right and y up.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;
using Mat4 = glm::mat4;

inline float Clamp01(float value) { return glm::clamp(value, 0.0F, 1.0F); }
/// Rounds down, stopping at the ends of the range; not-a-number gives 0.
int FloorToInt(double value);
inline Vec3 TransformPoint(const Mat4& matrix, Vec3 point) { return {matrix * Vec4(point, 1)}; }

/// Red, green, blue and alpha from 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color From(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
  /// "#rrggbb" or "#rrggbbaa".
  static std::optional<Color> Parse(std::string_view text);

  Vec4 ToVec4() const { return {r, g, b, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color operator*(Color other) const { return From(ToVec4() * other.ToVec4()); }
  bool operator==(const Color&) const = default;
};

/// A rectangle by its lower left corner and its size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect FromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return Min() + Size() / 2.0F; }
  /// The upper and right edges are outside.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  std::string ToString() const;
  bool operator==(const Rect&) const = default;
};

/// A box along the axes, its faces included.
struct Bounds {
  Vec3 min;
  Vec3 max;

  static Bounds Around(Vec3 center, Vec3 size) {
    return {center - size / 2.0F, center + size / 2.0F};
  }

  Vec3 Center() const { return (min + max) / 2.0F; }
  Vec3 Size() const { return max - min; }
  void Encapsulate(Vec3 point) { Encapsulate({point, point}); }
  void Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }
  /// Whether the boxes touch or overlap when seen along z.
  bool Overlaps2D(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y;
  }
  bool Overlaps(const Bounds& other) const {
    return Overlaps2D(other) && min.z <= other.max.z && other.min.z <= max.z;
  }
  /// The smallest box around this one after `matrix`.
  Bounds Transformed(const Mat4& matrix) const;
  bool operator==(const Bounds&) const = default;
};

/// A box of whole cells, from `position` up to but without `Max()`.
struct BoundsInt {
  Vec3i position;
  Vec3i size;

  Vec3i Max() const { return position + size; }
  bool operator==(const BoundsInt&) const = default;
};

}  // namespace Engine

/// Lets cells be keys.
template <glm::length_t Length>
struct std::hash<glm::vec<Length, int>> {
  std::size_t operator()(const glm::vec<Length, int>& cell) const noexcept {
    std::uint64_t mixed = 0;
    for (glm::length_t i = 0; i < Length; ++i) {
      mixed = (mixed ^ static_cast<std::uint32_t>(cell[i])) * 0x9e3779b97f4a7c15ULL;
      mixed ^= mixed >> 32;
    }
    return mixed;
  }
};
