#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace Engine {

/// An upper bound of what the image library spends drawing an SVG file at a size, read from the
/// file before it is drawn, since that drawing cannot be stopped once it has begun.
///
/// The library draws each shape's fill and stroke in turn: it flattens the curves into edges, cuts
/// a dashed stroke into dashes and each into an outline with its caps and joins, sorts the edges,
/// and sweeps every row of the image, keeping the edges that cross it in order. Each of those is
/// bounded here from the file: the length of each path by its control polygon, its flattened
/// points by flattening it as the library does, and the edges that a row can cross by where the
/// shapes lie. Transforms, stroke widths and dash arrays are followed through every group, and
/// style sheets are taken to apply to every shape.
struct SvgCost {
  /// About a nanosecond each on a desktop.
  double steps = 0;
  /// Held at once.
  double bytes = 0;
  /// What most of the steps go to, such as "dashes".
  std::string costliest;

  static constexpr double kMostSteps = 4e9;
  static constexpr double kMostBytes = 256.0 * (1 << 20);
  /// Groups within groups that it follows; the library loses track deeper down.
  static constexpr int kDeepestNesting = 100;

  /// The cost of drawing `svg` at `size` pixels. A content error for a file nested deeper than
  /// `kDeepestNesting`.
  static SvgCost Of(std::string_view svg, Vec2i size);

  bool IsAffordable() const { return steps <= kMostSteps && bytes <= kMostBytes; }
};

/// The size that the <svg> tag of `svg` states, in pixels: its width and its height, or its view
/// box's in place of either; 0 for what it leaves out. The library takes the same, but gives no way
/// to ask for it without drawing.
glm::dvec2 SvgStatedSize(std::string_view svg);

}  // namespace Engine
