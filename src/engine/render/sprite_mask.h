#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

/// A shape that is not seen itself, but shows or hides the renderers that interact with masks. In a
/// sorting group it acts only on the renderers within that group.
class SpriteMask final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  /// The least alpha at which the sprite belongs to the shape.
  float alphaCutoff = 0.2F;

  static void Describe(Fields<SpriteMask>& fields);
  /// Masks are listed here, and not among the renderers that are seen.
  static ActiveList<SpriteMask>& AllEnabled();

  Bounds LocalBounds() const override { return sprite ? sprite->LocalBounds() : Bounds{}; }
  void Submit(DrawList& list) override;

 private:
  void OnEnable() override { AllEnabled().Add(*this); }
  void OnDisable() override { AllEnabled().Remove(*this); }
};

}  // namespace Engine
