#pragma once

#include <vector>

#include "furniture.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"

namespace Sample {

/// A grid with the furniture on it, which is authored as the children of the area's object.
class FurnitureArea : public Engine::Component {
 public:
  Engine::Ref<SBS::SBSGrid> grid;

  static void Describe(Engine::Fields<FurnitureArea>& fields);

  /// Initialises the pieces and puts them on the grid, which must be initialised.
  void Furnish();
  /// The foremost piece at that point; empty when there is none.
  Engine::Ref<Furniture> PieceAt(Engine::Vec2 world) const;
  /// False, and no change, unless every cell that it would cover is free.
  bool TryPlace(Furniture& piece, Engine::Vec2i cell, int dir);

 protected:
  std::vector<Engine::Ref<Furniture>> pieces_;

 private:
  /// Brings the drawing order up to date.
  virtual void OnPlaced(Furniture& piece) = 0;
};

/// Ordered by its grid's row scan.
class ScannedArea : public FurnitureArea {
  void OnPlaced(Furniture& piece) override;
};

/// Ordered by a sorting controller, to which a small piece is a point and a long one a segment.
class ControlledArea : public FurnitureArea {
 public:
  Engine::Ref<SBS::SBSSortingControllerV2> controller;

  static void Describe(Engine::Fields<ControlledArea>& fields);

 private:
  void OnPlaced(Furniture& piece) override;
};

}  // namespace Sample
