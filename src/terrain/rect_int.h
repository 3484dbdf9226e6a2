#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Engine {
class AuthoredValue;
struct FieldKind;
}  // namespace Engine

namespace Zelt::SimBuildSystemV2 {

/// A rectangle of whole cells, authored as [x, y, width, height]. A negative size reaches back
/// from (x, y). The maxima lie just outside it.
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static RectInt FromMinMax(std::int64_t xMin, std::int64_t yMin, std::int64_t xMax,
                            std::int64_t yMax);

  std::int64_t XMin() const { return std::int64_t{x} + std::min(width, 0); }
  std::int64_t XMax() const { return std::int64_t{x} + std::max(width, 0); }
  std::int64_t YMin() const { return std::int64_t{y} + std::min(height, 0); }
  std::int64_t YMax() const { return std::int64_t{y} + std::max(height, 0); }
  bool Contains(int cx, int cy) const {
    return cx >= XMin() && cx < XMax() && cy >= YMin() && cy < YMax();
  }
  bool operator==(const RectInt&) const = default;
};

void ReadAuthored(const Engine::AuthoredValue& from, RectInt& to);
Engine::FieldKind FieldKindOf(std::type_identity<RectInt> /*rectangle*/);
std::string WriteAuthored(RectInt from);

}  // namespace Zelt::SimBuildSystemV2
