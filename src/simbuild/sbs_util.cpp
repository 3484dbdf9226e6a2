#include "simbuild/sbs_util.h"

#include <algorithm>
#include <cstdlib>

namespace Zelt::SimBuildSystemV2::SBSUtil {

using namespace Engine;

namespace {

template <class Space>
bool XAxisRunsLeft(const Space& space) {
  return space.CellToWorld({1, 0, 0}).x < space.CellToWorld({0, 0, 0}).x;
}

/// The offset from the centre that follows `offset`.
CellSequence::Cell NextOnRings(Vec2i offset, int maxRange) {
  const int ring = std::max(std::abs(offset.x), std::abs(offset.y));
  if (ring == 0 || offset == Vec2i(-ring, 1 - ring)) {
    return ring < maxRange ? CellSequence::Cell(Vec2i(-ring - 1)) : std::nullopt;
  }
  if (offset.y == -ring && offset.x < ring) return offset + Vec2i(1, 0);
  if (offset.x == ring && offset.y < ring) return offset + Vec2i(0, 1);
  if (offset.y == ring && offset.x > -ring) return offset - Vec2i(1, 0);
  return offset - Vec2i(0, 1);
}

// Unsigned, so that a walk at the very end of the 32-bit range wraps around instead of overflowing.
using Wrapping = glm::uvec2;

}  // namespace

bool IsVerticalGridNe(const ISBSCellSpace& space) { return XAxisRunsLeft(space); }

bool IsVerticalGridNe(const Tilemap& tilemap) { return XAxisRunsLeft(tilemap); }

CellSequence TraverseGridByDistance(int cx, int cy, int maxRange) {
  return CellSequence([center = Wrapping(cx, cy), maxRange](CellSequence::Cell previous) {
    const CellSequence::Cell offset =
        previous ? NextOnRings(Wrapping(*previous) - center, maxRange) : Vec2i();
    return offset ? CellSequence::Cell(center + Wrapping(*offset)) : std::nullopt;
  });
}

}  // namespace Zelt::SimBuildSystemV2::SBSUtil
