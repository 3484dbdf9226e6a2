#pragma once

#include <array>
#include <string>

#include "engine/scene/scene_object.h"

namespace Quarn::Components {

enum class ParallelogramSkewMode { HorizontalSkew, VerticalSkew };
ENGINE_ENUM_NAMES(ParallelogramSkewMode, HorizontalSkew, VerticalSkew);

/// Gives its object a skewed quad, with the mesh filter and mesh renderer that it takes.
class ParallelogramMeshGenerator : public Engine::Component {
 public:
  float Width = 1;
  float Height = 1;
  /// In degrees, at the lower left corner; 90 is an upright rectangle.
  float Angle = 90;
  ParallelogramSkewMode SkewMode = ParallelogramSkewMode::HorizontalSkew;
  std::string SortingLayerName = "Default";
  int SortingOrder = 0;

  static void Describe(Engine::Fields<ParallelogramMeshGenerator>& fields);

  /// Makes a new mesh. Its texture coordinates are lengths, so a repeating texture keeps its size.
  void Gen();

 private:
  void OnCreate() override;
  bool RunsInEditMode() const override { return true; }

  std::array<Engine::Vec2, 4> Corners() const;
};

}  // namespace Quarn::Components
