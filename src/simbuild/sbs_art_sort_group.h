#pragma once

#include <functional>
#include <string>

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"

namespace Zelt::SimBuildSystemV2 {

enum class SBSArtSortUnitMode { Auto, SplitChildren, KeepWhole };
ENGINE_ENUM_NAMES(SBSArtSortUnitMode, Auto, SplitChildren, KeepWhole);

enum class SBSArtSortAnchor { BoundsBottomLeft, Pivot };
ENGINE_ENUM_NAMES(SBSArtSortAnchor, BoundsBottomLeft, Pivot);

/// Says how the art below it divides into units, for the tools that bake sorting orders and for
/// the river's reflections.
class SBSArtSortGroup : public Engine::Component {
 public:
  /// Set and called by the tools alone.
  static std::function<bool(SBSArtSortGroup& group, bool flag)> Handler;

  /// When off, everything below keeps the orders that it has.
  bool Bake = true;
  SBSArtSortUnitMode Unit = SBSArtSortUnitMode::Auto;
  /// A node that is wider than this many times its widest sprite is split; 0 splits none.
  float AutoSplitRatio = 3;
  std::string SortingLayer;
  int StartOrder = 0;
  /// The orders left free after each unit.
  int Gap = 1;
  SBSArtSortAnchor Anchor = SBSArtSortAnchor::BoundsBottomLeft;
  /// How many levels, 0 to 3, to go down through children without a renderer to find the units.
  int ContainerDescend = 1;

  static void Describe(Engine::Fields<SBSArtSortGroup>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
