/*
 * Keeps the list of enabled renderers, which they join and leave in OnEnable and OnDisable, and
 * supplies what the kinds of renderer share: material lookup, world bounds and the start of a
 * draw.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Engine {

void Renderer::Describe(Fields<Renderer>& fields) {
  fields.Include<Sortable>();
  fields.Add("materials", &Renderer::materials);
  fields.Add("maskInteraction", &Renderer::maskInteraction);
}

ActiveList<Renderer>& Renderer::AllEnabled() {
  static ActiveList<Renderer> renderers;
  return renderers;
}

std::shared_ptr<Material> Renderer::GetMaterial(std::size_t index) const {
  return index < materials.size() ? materials[index] : nullptr;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  // Makes a first slot, since front() needs one; materials after the first stay as they are.
  if (materials.empty()) materials.emplace_back();
  materials.front() = std::move(material);
}

Bounds Renderer::WorldBounds() const {
  return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

bool Renderer::IsSeenBy(const Camera& camera) const {
  return camera.cullingMask.Contains(Owner().layer);
}

// The draw only borrows the material and the property block, so it must not be used after this
// renderer is gone or its material replaced.
Draw Renderer::NewDraw(std::size_t materialIndex) const {
  return {.transform = GetTransform().LocalToWorld(),
          .material = GetMaterial(materialIndex).get(),
          .properties = &propertyBlock};
}

void Renderer::OnEnable() { AllEnabled().Add(*this); }

void Renderer::OnDisable() { AllEnabled().Remove(*this); }

}  // namespace Engine
