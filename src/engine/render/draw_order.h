#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"

namespace Engine {

struct OrderedRenderer {
  Renderer* renderer;
  /// The innermost group that it is ordered in; null at the top.
  const SortingGroup* group;
};

/// The renderers from the back to the front, as `Sortable` and `SortingGroup` describe it.
/// `viewProjection` tells what is far.
std::vector<OrderedRenderer> OrderForDrawing(std::span<Renderer* const> renderers,
                                             const Mat4& viewProjection);

}  // namespace Engine
