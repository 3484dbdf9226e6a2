#pragma once

#include <vector>

#include "simbuild/entity/sbs_entity.h"

namespace Sample {

namespace SBS = Zelt::SimBuildSystemV2;

/// Where a piece of furniture stands on its grid. The piece is an entity of one part with four
/// views, each drawn from the lowest corner of its footprint.
class Furniture : public Engine::Component {
 public:
  static constexpr int kDirections = 4;

  /// The footprint's lowest cell.
  Engine::Vec2i cell;
  int dir = 1;

  static void Describe(Engine::Fields<Furniture>& fields);

  SBS::SBSEntity& Entity() const { return *Owner().GetComponent<SBS::SBSEntity>(); }
  SBS::SBSEntityPart& Part() const { return *Entity().Part0(); }

  Engine::Vec2i SizeFacing(int direction) const;
  std::vector<Engine::Vec2i> CellsAt(Engine::Vec2i lowest, int direction) const;
  /// Moves the object to `cell`, and shows the view and the collider of `dir`.
  void ShowOn(const SBS::SBSGrid& grid) const;
};

}  // namespace Sample
