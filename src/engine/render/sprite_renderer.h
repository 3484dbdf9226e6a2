#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

/// Draws a sprite with its pivot at the object's origin.
class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  static void Describe(Fields<SpriteRenderer>& fields);

  /// From the sprite's vertices to the space of its object: the flips.
  Mat4 FlipMatrix() const;

  Bounds LocalBounds() const override;
  void Submit(DrawList& list) override;
};

/// Adds `draw` with the sprite's geometry and texture. A sprite without a texture draws nothing.
void AddSprite(DrawList& list, const Sprite& sprite, Draw draw);

}  // namespace Engine
