/*
 * Measures how far points of the water are from its outline and stores that as a float texture.
 * The outline is traced in cell coordinates, from the four cells around each quad, as short
 * unconnected segments. Build moves these to world space before measuring, because the reach is in
 * world units and the grid's axes may be stretched or skewed. Its area is the surface's world
 * bounds, which therefore have to be measured first.
 */
#include "terrain/river/reference_river_shore_distance.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "terrain/river/reference_river_surface.h"

namespace Zelt::SimBuildSystemV2::ReferenceRiverShoreDistance {

using namespace Engine;

namespace {

// Water at all four corners: no shore runs through such a quad.
constexpr int kFullMask = SBSDualGrid::TileCount - 1;
constexpr float kShoreThreshold = 0.48F;
constexpr int kSquaresPerSide = 4;
constexpr float kTexelsPerUnit = 16;
constexpr int kFewestTexels = 128;
constexpr int kMostTexels = 1024;

/// At a point of a quad between four cell centres: above zero in the water.
float Wetness(int mask, Vec2 point) {
  // Bits 0 and 1 lie along the lower side, 3 and 2 along the upper one. A wet corner gives 0.52
  // and a dry one -0.48.
  const auto corner = [mask](int bit) { return static_cast<float>(mask >> bit & 1); };
  const Vec2 weight = glm::smoothstep(0.0F, 1.0F, point);
  return glm::mix(glm::mix(corner(0), corner(1), weight.x),
                  glm::mix(corner(3), corner(2), weight.x), weight.y) -
         kShoreThreshold;
}

/// Joins the places where the shore crosses the edges of one square, two by two.
void TraceSquare(Vec2 quad, int mask, Vec2 square, std::vector<Segment>& shore) {
  const auto corner = [square](int k) {
    return (square + Vec2(SBSDualGrid::CornerOffsets[k % 4])) / float{kSquaresPerSide};
  };
  std::optional<Vec2> open;
  for (int k = 0; k < 4; ++k) {
    const float here = Wetness(mask, corner(k));
    const float next = Wetness(mask, corner(k + 1));
    // Past this check the signs differ, so the division below cannot be by zero. Around a closed
    // square the sign changes an even number of times, so no crossing is left without a partner.
    if ((here < 0) == (next < 0)) continue;
    // Linear between the two ends. From a wet to a dry corner, 0.02 at the middle and about -0.324
    // at three quarters put the shore near 0.515.
    const Vec2 crossing = quad + glm::mix(corner(k), corner(k + 1), Clamp01(here / (here - next)));
    if (open) shore.push_back({*open, crossing});
    open = open ? std::nullopt : std::optional(crossing);
  }
}

CellSet QuadsAround(const CellSet& water) {
  CellSet quads;
  for (const Vec2i& cell : water) {
    // A cell is a corner of four quads; the set drops those that neighbours share.
    for (int bit = 0; bit < 4; ++bit) quads.insert(SBSDualGrid::DisplayCellOf(cell.x, cell.y, bit));
  }
  return quads;
}

/// Lowers the squared distances of the texels within reach of one segment.
void Approach(const Segment& segment, const Rect& area, Vec2i size, std::vector<float>& squared) {
  const Vec2 pitch = area.Size() / Vec2(size);
  const auto texelAt = [size](Vec2 place) {
    return glm::clamp(Vec2i(FloorToInt(place.x), FloorToInt(place.y)), Vec2i(), size - 1);
  };
  // A box of texels around the segment, widened by the reach and cut to the grid. What lies
  // outside it keeps its starting value.
  const Vec2i first = texelAt((glm::min(segment.from, segment.to) - kReach - area.Min()) / pitch);
  const Vec2i last =
      texelAt(glm::ceil((glm::max(segment.from, segment.to) + kReach - area.Min()) / pitch));

  const Vec2 along = segment.to - segment.from;
  // The lower limit keeps a segment without length from dividing by zero; its share is then 0 and
  // the distance is to its start.
  const Vec2 toShare = along / std::max(glm::dot(along, along), 1e-8F);
  const Vec2 firstCentre = area.Min() + pitch / 2.0F - segment.from;
  for (int row = first.y; row <= last.y; ++row) {
    const float y = firstCentre.y + static_cast<float>(row) * pitch.y;
    float* const line = &squared[static_cast<std::size_t>(row) * size.x];
    // Plain floats, so that the compiler takes several columns at a time.
    for (int column = first.x; column <= last.x; ++column) {
      const float x = firstCentre.x + static_cast<float>(column) * pitch.x;
      // Clamped to the segment, so beyond its ends the distance is to the end point and not to the
      // endless line.
      const float share = std::clamp(x * toShare.x + y * toShare.y, 0.0F, 1.0F);
      const float dx = x - along.x * share;
      const float dy = y - along.y * share;
      const float nearest = line[column];
      line[column] = std::min(nearest, dx * dx + dy * dy);
    }
  }
}

int TexelsFor(float length) {
  // 10 units get 160 texels, 4 units are raised from 64 to 128, and 100 units are cut from 1600 to
  // 1024.
  return std::clamp(FloorToInt(std::ceil(kTexelsPerUnit * length)), kFewestTexels, kMostTexels);
}

}  // namespace

std::vector<Segment> TraceShore(const CellSet& water) {
  std::vector<Segment> shore;
  for (const Vec2i& quad : QuadsAround(water)) {
    const int mask =
        SBSDualGrid::MaskAt({quad, 0}, [&](int x, int y) { return water.contains({x, y}); });
    if (mask == kFullMask) continue;
    for (int row = 0; row < kSquaresPerSide; ++row) {
      for (int column = 0; column < kSquaresPerSide; ++column) {
        TraceSquare(quad, mask, {column, row}, shore);
      }
    }
  }
  return shore;
}

std::vector<float> MeasureDistances(std::span<const Segment> shore, const Rect& area, Vec2i size) {
  // Starts at the squared reach, so texels far from the shore end up at exactly that distance.
  // Squares are compared throughout, and one root per texel is taken at the end.
  std::vector<float> values(static_cast<std::size_t>(size.x) * size.y, kReach * kReach);
  if (values.empty()) return values;
  for (const Segment& segment : shore) Approach(segment, area, size, values);
  for (float& value : values) value = std::sqrt(value);
  return values;
}

std::shared_ptr<Texture> Build(const ReferenceRiverSurface& surface, Vec4& rect) {
  CellSet water;
  for (const ReferenceRiverSurface::Cell& cell : surface.Cells) water.emplace(cell.X, cell.Y);
  std::vector<Segment> shore = TraceShore(water);
  const CellFrame frame = surface.Frame();
  // Both ends are moved before measuring; distances taken in cells could not be scaled afterwards
  // if the axes differ.
  for (Segment& segment : shore) segment = {frame.Point(segment.from), frame.Point(segment.to)};

  const Rect area = Rect::FromMinMax(surface.WorldBounds().min, surface.WorldBounds().max);
  const Vec2i size(TexelsFor(area.width), TexelsFor(area.height));
  rect = ShaderRect(area.Min(), area.Size());
  auto field = Texture::CreateFloat(size, MeasureDistances(shore, area, size));
  field->name = "River shoreline distance";
  return field;
}

}  // namespace Zelt::SimBuildSystemV2::ReferenceRiverShoreDistance
