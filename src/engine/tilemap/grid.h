#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Engine {

/// On the isometric layouts a cell is a diamond, x runs up to the right and y up to the left. With
/// `IsometricZAsY` each unit of local z also lifts a cell by half the cell height.
enum class CellLayout { Rectangle, Isometric, IsometricZAsY };
ENGINE_ENUM_NAMES(CellLayout, Rectangle, Isometric, IsometricZAsY);

/// The axes of the layout that become the local x, y and z.
enum class CellSwizzle { XYZ, XZY, YXZ, YZX, ZXY, ZYX };
ENGINE_ENUM_NAMES(CellSwizzle, XYZ, XZY, YXZ, YZX, ZXY, ZYX);

/// How cells lie in a local space. A cell's position is its lowest corner.
struct GridGeometry {
  Vec3 cellSize{1};
  Vec3 cellGap;
  CellLayout cellLayout = CellLayout::Rectangle;
  CellSwizzle cellSwizzle = CellSwizzle::XYZ;

  Vec3 CellToLocal(Vec3i cell) const { return CellToLocalInterpolated(cell); }
  Vec3 CellToLocalInterpolated(Vec3 cell) const;
  /// A point on a corner belongs to the cell whose position that is, rounding errors aside.
  Vec3i LocalToCell(Vec3 local) const;
  /// The point `fraction` of the way across the cell itself, without its gap.
  Vec3 PointInCell(Vec3i cell, Vec3 fraction) const;
  /// On the plane of the cell's layer.
  Vec3 GetCellCenterLocal(Vec3i cell) const { return PointInCell(cell, {0.5F, 0.5F, 0}); }

  bool operator==(const GridGeometry&) const = default;
};

/// Lays out cells in its object's space, and those of the tilemaps below it.
class Grid final : public Component, public GridGeometry {
 public:
  static void Describe(Fields<Grid>& fields);

  /// Takes the cell size, gap, layout and swizzle of another grid.
  void SetGeometry(const GridGeometry& geometry) { GridGeometry::operator=(geometry); }

  Vec3 CellToWorld(Vec3i cell) const;
  Vec3i WorldToCell(Vec3 world) const;
  Vec3 GetCellCenterWorld(Vec3i cell) const;

 private:
  bool AllowsMultiple() const override { return false; }
};

}  // namespace Engine
