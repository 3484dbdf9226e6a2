/*
 * Tests, transforms, unites and traces polygon outlines. Unions go through Clipper, which takes
 * integers, so coordinates are scaled to steps before and back to units after. Tracing turns the
 * visible texels of each row into rectangles, unites them and smooths the stairs that the texels
 * leave.
 */
#include "engine/physics/outline.h"

#include <clipper.hpp>
#include <cstdint>

#include "engine/render/sprite.h"

namespace Engine {
namespace {

namespace Clip = ClipperLib;

// The union works in whole numbers: so many to a world unit, and to a texel.
constexpr double kStepsPerUnit = 1e5;
constexpr Clip::cInt kStepsPerTexel = 256;
// This is 192 steps. The corner of a one-texel stair lies about 181 steps from the line between
// its neighbours and is removed; with edges of one and two texels it lies about 229 away and
// stays.
constexpr double kStairTolerance = 0.75 * kStepsPerTexel;
constexpr std::uint8_t kLeastVisibleAlpha = 64;

Clip::Paths UnionOf(const Clip::Paths& paths, Clip::PolyFillType fill) {
  Clip::Clipper clipper;
  clipper.AddPaths(paths, Clip::ptSubject, true);
  Clip::Paths united;
  clipper.Execute(Clip::ctUnion, united, fill);
  return united;
}

Clip::Paths ToSteps(const Outline& outline) {
  Clip::Paths paths;
  for (const Path2D& path : outline) {
    Clip::Path& steps = paths.emplace_back();
    for (const Vec2& point : path) {
      // Adding a half before the floor rounds to the nearest step: 0.123456 becomes 12345.6, then
      // 12346.
      steps.emplace_back(FloorToInt(point.x * kStepsPerUnit + 0.5),
                         FloorToInt(point.y * kStepsPerUnit + 0.5));
    }
  }
  return paths;
}

Outline FromSteps(const Clip::Paths& paths, double stepsPerUnit, Vec2 origin = {}) {
  Outline outline;
  for (const Clip::Path& steps : paths) {
    // Cleaning can leave a path with no points, which must not become a polygon.
    if (steps.empty()) continue;
    Path2D& path = outline.emplace_back();
    for (const Clip::IntPoint& point : steps) {
      path.push_back(origin + Vec2(glm::dvec2(point.X, point.Y) / stepsPerUnit));
    }
  }
  return outline;
}

/// A rectangle for each run of visible texels. Each reaches a step into the next row, since
/// shapes that merely touch are not always united.
Clip::Paths VisibleRuns(const Image& image, Vec2i corner, Vec2i size) {
  const auto isVisible = [&](int x, int y) {
    const Vec2i texel = corner + Vec2i(x, y);
    return x < size.x && image.Contains(texel) &&
           image.At(texel.x, texel.y).a >= kLeastVisibleAlpha;
  };
  Clip::Paths runs;
  for (int y = 0; y < size.y; ++y) {
    const Clip::cInt bottom = y * kStepsPerTexel;
    const Clip::cInt top = bottom + kStepsPerTexel + 1;
    for (int x = 0; x < size.x; ++x) {
      if (!isVisible(x, y)) continue;
      // For visible texels 2 to 4 the run goes from 512 to 1280. The scan stops at 5, which is
      // known to be invisible, so the loop's own increment skips nothing.
      const Clip::cInt left = x * kStepsPerTexel;
      while (isVisible(x, y)) ++x;
      const Clip::cInt right = x * kStepsPerTexel;
      runs.push_back({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    }
  }
  return runs;
}

}  // namespace

bool Encloses(const Outline& outline, Vec2 point) {
  bool inside = false;
  for (const Path2D& path : outline) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      const Vec2& a = path[i];
      const Vec2& b = path[(i + 1) % path.size()];
      // One strict comparison for both ends counts a corner at the point's height once where the
      // outline passes through it. A level edge never spans, so the division below has no zero
      // divisor.
      const bool spansPoint = (a.y > point.y) != (b.y > point.y);
      if (spansPoint && point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y))) {
        inside = !inside;
      }
    }
  }
  return inside;
}

Outline Transformed(Outline outline, const Mat4& matrix) {
  for (Path2D& path : outline) {
    for (Vec2& point : path) point = TransformPoint(matrix, {point, 0});
  }
  return outline;
}

Outline Unite(const std::vector<Outline>& outlines) {
  Clip::Paths all;
  for (const Outline& outline : outlines) {
    // First each by itself, which winds its holes against its outer paths.
    const Clip::Paths wound = UnionOf(ToSteps(outline), Clip::pftEvenOdd);
    all.insert(all.end(), wound.begin(), wound.end());
  }
  // Overlapping outer paths add up to a winding of 2, which non-zero keeps filled; even-odd would
  // cut a hole there. A hole sums to 0 unless another outline covers it.
  return FromSteps(UnionOf(all, Clip::pftNonZero), kStepsPerUnit);
}

Outline TraceOutline(const Sprite& sprite) {
  const Bounds box = sprite.LocalBounds();
  const std::shared_ptr<Texture>& texture = sprite.GetTexture();
  if (!texture || !texture->IsReadable()) {
    return {{box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}}};
  }
  const Rect rect = sprite.TextureRect();
  const Vec2i corner(FloorToInt(rect.x), FloorToInt(rect.y));
  const Vec2i size = glm::min({FloorToInt(rect.width), FloorToInt(rect.height)}, texture->Size());
  Clip::Paths paths = UnionOf(VisibleRuns(texture->Pixels(), corner, size), Clip::pftNonZero);
  Clip::CleanPolygons(paths, kStairTolerance);
  // At 100 pixels per unit, 512 steps are two texels: 512 / 25600 = 0.02 units from the box's
  // corner.
  return FromSteps(paths, double{sprite.PixelsPerUnit()} * kStepsPerTexel, box.min);
}

}  // namespace Engine
