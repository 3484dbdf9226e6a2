#pragma once

#include <string>

#include "engine/content/fields.h"
#include "simbuild/cells.h"

namespace Zelt::SimBuildSystemV2 {

/// Which cells of a rectangle belong to a shape.
///
/// `Rle` lists runs of cells, row by row from the lowest y: "1:3,0:1,1:1,0:1" is a full row of
/// three and then the middle cell alone. Malformed runs are skipped, and cells that the runs do
/// not reach are not members.
class SBSCellMask {
 public:
  int X0 = 0;
  int Y0 = 0;
  int W = 0;
  int H = 0;
  std::string Rle;

  static void Describe(Engine::Fields<SBSCellMask>& fields);

  // A rectangle whose number of cells does not fit in 32 bits is an out-of-range error.
  static SBSCellMask FromCells(const CellSet& cells);
  static SBSCellMask FullRect(Engine::Vec2i size);
  static SBSCellMask FromCellsOrFullRect(const CellSet& cells, Engine::Vec2i size);

  bool IsEmpty() const { return W <= 0 || H <= 0; }
  /// The lengths of the member runs, also beyond the rectangle, up to the largest 32-bit value.
  int CellCount() const;
  Engine::BoundsInt Bounds() const;
  CellSet ToCells() const;
  bool Contains(int x, int y) const;
  /// Whether it is all of the rectangle of that size at (0, 0).
  bool IsFullRect(Engine::Vec2i size) const;

  /// All empty masks are the same, and no mask is the same as null.
  bool SameAs(const SBSCellMask* other) const;
  SBSCellMask Clone() const { return *this; }
};

}  // namespace Zelt::SimBuildSystemV2
