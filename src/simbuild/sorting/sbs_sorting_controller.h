#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace Zelt::SimBuildSystemV2 {

/// What both sorting controllers have.
class SBSSortingControllerBase : public Engine::Component {
 public:
  /// Starts as the settings' `EnableSortingDebugLog`.
  bool EnableDebugLog = false;
  bool EnableDebugGizmos = false;

  static void Describe(Engine::Fields<SBSSortingControllerBase>& fields);

  /// The renderers get `baseOrder` plus 20, 30, 40 ..., and the layer unless its id is 0.
  static void ApplySortingOrderToRenderers(
      const std::vector<Engine::Ref<Engine::Renderer>>& renderers, int baseOrder,
      Engine::SortingLayer layerId);

 private:
  void OnCreate() override;
};

/// The earlier controller, kept for the content that names it. It sorts nothing.
class SBSSortingController : public SBSSortingControllerBase {
 public:
  void Process() {}
};

}  // namespace Zelt::SimBuildSystemV2
