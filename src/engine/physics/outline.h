#pragma once

#include <vector>

#include "engine/base/math.h"

namespace Engine {

class Sprite;

/// The corners of a closed polygon; the last is joined to the first.
using Path2D = std::vector<Vec2>;
/// The area that an odd number of its paths go round, so that a path within another is a hole.
using Outline = std::vector<Path2D>;

bool Encloses(const Outline& outline, Vec2 point);
Outline Transformed(Outline outline, const Mat4& matrix);
/// The area that any of them covers, with its outer paths counter-clockwise.
Outline Unite(const std::vector<Outline>& outlines);
/// Around the visible pixels, in units from the pivot. The whole rectangle if they cannot be read.
Outline TraceOutline(const Sprite& sprite);

}  // namespace Engine
