/*
 * Adds the step into a tile to the step out of it and picks the arrow piece from the sum, straight
 * sums first and diagonal ones in `BendOf`.
 */
#include "scenes/tilepath/arrow_translator.h"

#include "scenes/tilepath/overlay_tile.h"

namespace finished3 {

using Engine::Vec2i;

namespace {

// Each diagonal sum fits two bends, and the y parts tell them apart. Past (0, 1) and future (1, 0)
// sum to (1, 1); as 1 >= 0, the path comes from below and leaves to the right: `TopRight`.
ArrowTranslator::ArrowDirection BendOf(Vec2i direction, Vec2i past, Vec2i future) {
  using enum ArrowTranslator::ArrowDirection;
  if (direction == Vec2i(1, 1)) return past.y >= future.y ? TopRight : BottomLeft;
  if (direction == Vec2i(-1, 1)) return past.y < future.y ? BottomRight : TopLeft;
  if (direction == Vec2i(1, -1)) return past.y > future.y ? TopLeft : BottomRight;
  if (direction == Vec2i(-1, -1)) return past.y > future.y ? TopRight : BottomLeft;
  return None;
}

}  // namespace

ArrowTranslator::ArrowDirection ArrowTranslator::TranslateDirection(const Tile& previous,
                                                                    const Tile& current,
                                                                    const Tile& next) {
  using enum ArrowDirection;
  const Vec2i past = previous ? current->grid2DLocation() - previous->grid2DLocation() : Vec2i();
  const Vec2i future = next ? next->grid2DLocation() - current->grid2DLocation() : Vec2i();
  // Equal steps are not added, so (1, 0) twice stays (1, 0) and not (2, 0), which matches no case.
  // An empty neighbour counts as a zero step.
  const Vec2i direction = past == future ? past : past + future;

  if (direction == Vec2i(0, 1)) return next ? Up : UpFinished;
  if (direction == Vec2i(0, -1)) return next ? Down : DownFinished;
  if (direction == Vec2i(1, 0)) return next ? Right : RightFinished;
  if (direction == Vec2i(-1, 0)) return next ? Left : LeftFinished;
  return BendOf(direction, past, future);
}

}  // namespace finished3
