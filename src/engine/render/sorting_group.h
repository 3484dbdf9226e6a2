#pragma once

#include "engine/render/sortable.h"

namespace Engine {

/// While enabled, the renderers and groups on and below its object are ordered among themselves,
/// and take its one place among the rest.
class SortingGroup final : public Sortable {
 public:
  /// The nearest enabled group on `object` or above it; null when there is none.
  static const SortingGroup* Around(const SceneObject& object);

  /// The group that this one is ordered in; null at the top.
  const SortingGroup* Outer() const;

 private:
  void OnEnable() override;
  void OnDisable() override;
  bool AllowsMultiple() const override { return false; }
};

}  // namespace Engine
