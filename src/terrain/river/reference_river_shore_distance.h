#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/texture.h"
#include "simbuild/cells.h"

namespace Zelt::SimBuildSystemV2 {

class ReferenceRiverSurface;

/// How far each point of the water is from its shore, for the ripples that follow the shore.
namespace ReferenceRiverShoreDistance {

/// In world units; what is farther counts as this far.
inline constexpr float kReach = 3.1F;

struct Segment {
  Engine::Vec2 from;
  Engine::Vec2 to;
};

/// The rounded outline of `water`, in cell coordinates and in no particular order.
std::vector<Segment> TraceShore(const CellSet& water);

/// For each texel of a grid of `size` over `area`, in rows from the bottom: the distance from its
/// centre to the nearest segment.
std::vector<float> MeasureDistances(std::span<const Segment> shore, const Engine::Rect& area,
                                    Engine::Vec2i size);

/// The field over the surface's world bounds, which `rect` receives in the shader's form.
std::shared_ptr<Engine::Texture> Build(const ReferenceRiverSurface& surface, Engine::Vec4& rect);

}  // namespace ReferenceRiverShoreDistance
}  // namespace Zelt::SimBuildSystemV2
