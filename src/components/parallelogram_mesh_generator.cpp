/*
 * Builds a four-cornered mesh from a width, a height and an angle, and hands it to the mesh filter
 * of the same object. Creation only makes sure of the two components; the mesh and the sorting
 * settings come from `Gen`, so changed fields show after its next call.
 */
#include "components/parallelogram_mesh_generator.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

#include "engine/render/mesh_renderer.h"

namespace Quarn::Components {

using namespace Engine;

void ParallelogramMeshGenerator::Describe(Fields<ParallelogramMeshGenerator>& fields) {
  fields.Add("Width", &ParallelogramMeshGenerator::Width);
  fields.Add("Height", &ParallelogramMeshGenerator::Height);
  fields.Add("Angle", &ParallelogramMeshGenerator::Angle);
  fields.Add("SkewMode", &ParallelogramMeshGenerator::SkewMode);
  fields.Add("SortingLayerName", &ParallelogramMeshGenerator::SortingLayerName);
  fields.Add("SortingOrder", &ParallelogramMeshGenerator::SortingOrder);
}
ENGINE_REGISTER_TYPE(ParallelogramMeshGenerator);

void ParallelogramMeshGenerator::OnCreate() {
  Owner().GetOrAddComponent<MeshFilter>();
  Owner().GetOrAddComponent<MeshRenderer>();
}

void ParallelogramMeshGenerator::Gen() {
  const Ref<MeshRenderer> renderer = Owner().GetOrAddComponent<MeshRenderer>();
  renderer->sortingLayer = SortingLayer::Named(SortingLayerName);
  renderer->sortingOrder = SortingOrder;

  const std::array<Vec2, 4> corners = Corners();
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Parallelogram";
  // Corners run upper left, upper right, lower right, lower left. The texture coordinates leave
  // out the skew, so the texture leans with the quad.
  mesh->Set({{{corners[0], 0}, {0, Height}},
             {{corners[1], 0}, {Width, Height}},
             {{corners[2], 0}, {Width, 0}},
             {{corners[3], 0}, {0, 0}}},
            {kQuadTriangles.begin(), kQuadTriangles.end()});
  Owner().GetOrAddComponent<MeshFilter>()->mesh = std::move(mesh);
}

std::array<Vec2, 4> ParallelogramMeshGenerator::Corners() const {
  // With Angle 45, Width 2 and Height 1 the slope is 1: the horizontal skew moves the top edge
  // right by 1, to x 1 to 3, and the vertical skew lifts the right edge by 2, to y 2 to 3.
  const float slope = std::tan(glm::radians(Angle));
  switch (SkewMode) {
    case ParallelogramSkewMode::HorizontalSkew:
      return {{{Height / slope, Height}, {Height / slope + Width, Height}, {Width, 0}, {0, 0}}};
    case ParallelogramSkewMode::VerticalSkew:
      return {{{0, Height}, {Width, Width / slope + Height}, {Width, Width / slope}, {0, 0}}};
  }
  return {};
}

}  // namespace Quarn::Components
