/*
 * Converts between cells and points. A cell is laid out in the layout's own axes, swizzled into
 * local space and, for a Grid, taken to the world by its transform; LocalToCell undoes these steps
 * in reverse.
 */
#include "engine/tilemap/grid.h"

#include <array>

#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

// In cells. Keeps a corner that went through a few transforms from falling into a neighbour.
constexpr double kCornerTolerance = 1e-3;

Vec3i AxesOf(CellSwizzle swizzle) {
  // Indexed by the enum's value, so the rows must keep the order of CellSwizzle.
  static const std::array<Vec3i, 6> axes = {
      {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  return At(axes, static_cast<int>(swizzle));
}

Vec3 Swizzle(Vec3 point, CellSwizzle swizzle) {
  const Vec3i axes = AxesOf(swizzle);
  return {point[axes.x], point[axes.y], point[axes.z]};
}

Vec3 Unswizzle(Vec3 local, CellSwizzle swizzle) {
  const Vec3i axes = AxesOf(swizzle);
  Vec3 point;
  // Writes through the same indices that Swizzle reads through. ZXY makes (a, b, c) into (c, a,
  // b), and this puts c back at z.
  for (int i = 0; i < 3; ++i) point[axes[i]] = local[i];
  return point;
}

Vec3 LayOut(Vec3 cell, Vec3 step, CellLayout layout) {
  if (layout == CellLayout::Rectangle) return cell * step;
  const float z = cell.z * step.z;
  const float lift = layout == CellLayout::IsometricZAsY ? z : 0;
  // With a step of (1, 0.5), isometric cell (2, 1, 0) lies at x = 1 * 1 / 2 = 0.5 and y = 3 * 0.5
  // / 2 = 0.75.
  return {(cell.x - cell.y) * step.x / 2, (cell.x + cell.y + lift) * step.y / 2, z};
}

// An axis without extent puts every point in cell 0 instead of dividing by zero.
double Steps(double length, double step) { return step == 0 ? 0 : length / step; }

}  // namespace

Vec3 GridGeometry::CellToLocalInterpolated(Vec3 cell) const {
  return Swizzle(LayOut(cell, cellSize + cellGap, cellLayout), cellSwizzle);
}

Vec3i GridGeometry::LocalToCell(Vec3 local) const {
  const Vec3 point = Unswizzle(local, cellSwizzle);
  const Vec3 step = cellSize + cellGap;
  glm::dvec3 cell(Steps(point.x, step.x), Steps(point.y, step.y), Steps(point.z, step.z));
  if (cellLayout != CellLayout::Rectangle) {
    // Solves LayOut for the cell: the point (0.5, 0.75) with step (1, 0.5) gives 0.5 and 1.5,
    // hence x = 1.5 + 0.5 = 2 and y = 1.5 - 0.5 = 1.
    const double rise = cell.y - (cellLayout == CellLayout::IsometricZAsY ? point.z / 2 : 0);
    cell = {rise + cell.x, rise - cell.x, cell.z};
  }
  cell += kCornerTolerance;
  return {FloorToInt(cell.x), FloorToInt(cell.y), FloorToInt(cell.z)};
}

Vec3 GridGeometry::PointInCell(Vec3i cell, Vec3 fraction) const {
  // The corner counts the gap and the fraction does not: with size 1 and gap 0.5, the middle of
  // cell 2 is 3 + 0.5 = 3.5.
  return CellToLocal(cell) + Swizzle(LayOut(fraction, cellSize, cellLayout), cellSwizzle);
}

void Grid::Describe(Fields<Grid>& fields) {
  fields.Add("cellSize", &Grid::cellSize);
  fields.Add("cellGap", &Grid::cellGap);
  fields.Add("cellLayout", &Grid::cellLayout);
  fields.Add("cellSwizzle", &Grid::cellSwizzle);
}
ENGINE_REGISTER_TYPE(Grid);

Vec3 Grid::CellToWorld(Vec3i cell) const {
  return GetTransform().TransformPoint(CellToLocal(cell));
}

Vec3i Grid::WorldToCell(Vec3 world) const {
  return LocalToCell(GetTransform().InverseTransformPoint(world));
}

Vec3 Grid::GetCellCenterWorld(Vec3i cell) const {
  return GetTransform().TransformPoint(GetCellCenterLocal(cell));
}

}  // namespace Engine
