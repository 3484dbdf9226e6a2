/*
 * Turns a stored cell and direction into a footprint and a visible state, with the size taken from
 * the entity's part.
 */
#include "furniture.h"

namespace Sample {

using namespace Engine;

void Furniture::Describe(Fields<Furniture>& fields) {
  fields.Add("cell", &Furniture::cell);
  fields.Add("dir", &Furniture::dir);
}
ENGINE_REGISTER_TYPE(Furniture);

Vec2i Furniture::SizeFacing(int direction) const {
  const Vec2i size = Part().OccSize;
  const auto turned = SBS::SBSSortingGrid::CalcSizeAndOffset(direction, size.x, size.y);
  return {turned.SizeX, turned.SizeY};
}

// Listed row by row: a 2 by 1 footprint at (3, 5) gives (3, 5) and (4, 5).
std::vector<Vec2i> Furniture::CellsAt(Vec2i lowest, int direction) const {
  const Vec2i size = SizeFacing(direction);
  std::vector<Vec2i> cells;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) cells.push_back(lowest + Vec2i(x, y));
  }
  return cells;
}

void Furniture::ShowOn(const SBS::SBSGrid& grid) const {
  GetTransform().SetPosition(grid.CellToWorld({cell, 0}));
  Entity().SetCurrentDir(dir);
  // Every view is set, not just the new one, so the previous facing is hidden; a direction that no
  // view has hides them all.
  for (const auto& view : Part().AllViews()) view->Owner().SetActive(view->Dir == dir);
  for (const auto& [facing, collider] : Entity().ColliderDic()) collider->SetEnabled(facing == dir);
}

}  // namespace Sample
