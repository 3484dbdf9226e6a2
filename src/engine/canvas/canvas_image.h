#pragma once

#include <memory>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/render/sprite.h"

namespace Engine {

/// A sprite stretched over its rectangle, nine-sliced if it has a border. Without a sprite it is a
/// plain rectangle.
class CanvasImage : public Graphic, public ILayoutElement {
 public:
  static void Describe(Fields<CanvasImage>& fields);

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  LayoutSizes Measure(Axis axis) override;

 private:
  std::shared_ptr<Texture> AlphaTexture() const override;
  void PopulateMesh(CanvasMesh& mesh) override;

  std::shared_ptr<Sprite> sprite_;
};

/// How many of the sprite's texels go into one unit of the graphic's canvas. Null stands for a
/// sprite of the default density.
float TexelsPerCanvasUnit(const Sprite* sprite, const Graphic& graphic);
/// The least size at which a sprite shows whole, in texels: its borders if it has any.
Vec2 MinimumSizeOf(const Sprite& sprite);

}  // namespace Engine
