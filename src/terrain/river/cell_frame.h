#pragma once

#include "engine/base/math.h"

namespace Zelt::SimBuildSystemV2 {

/// Where cell coordinates lie in the world. Whole coordinates are the centres of cells.
struct CellFrame {
  Engine::Vec2 origin;
  Engine::Vec2 axisX;
  Engine::Vec2 axisY;

  /// That of a grid or a tilemap.
  template <class Cells>
  static CellFrame Of(const Cells& cells) {
    const Engine::Vec3 centre = cells.GetCellCenterWorld({0, 0, 0});
    return {centre, cells.GetCellCenterWorld({1, 0, 0}) - centre,
            cells.GetCellCenterWorld({0, 1, 0}) - centre};
  }

  Engine::Vec2 Point(Engine::Vec2 cell) const { return origin + axisX * cell.x + axisY * cell.y; }
  float Determinant() const { return axisX.x * axisY.y - axisX.y * axisY.x; }
  /// The rows of the matrix that takes an offset from the origin to cell coordinates.
  Engine::Vec4 Inverse() const {
    return Engine::Vec4(axisY.y, -axisY.x, -axisX.y, axisX.x) / Determinant();
  }
};

/// Whether two places differ by more than rounding explains.
inline bool HasMoved(Engine::Vec3 from, Engine::Vec3 to) {
  return glm::dot(to - from, to - from) >= 1e-10F;
}

inline bool HasMoved(const CellFrame& from, const CellFrame& to) {
  return HasMoved({from.origin, 0}, {to.origin, 0}) || HasMoved({from.axisX, 0}, {to.axisX, 0}) ||
         HasMoved({from.axisY, 0}, {to.axisY, 0});
}

/// An area as the water shader takes it: its lower corner, and one over its size.
inline Engine::Vec4 ShaderRect(Engine::Vec2 min, Engine::Vec2 size) { return {min, 1.0F / size}; }

}  // namespace Zelt::SimBuildSystemV2
