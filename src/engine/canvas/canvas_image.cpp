/*
 * Draws a sprite as up to nine quads over its rectangle and tells the layout its preferred size.
 * Measure and PopulateMesh use the same ratio of texels to canvas units, so both follow the
 * sprite's density. A new sprite therefore makes the mesh and the layout dirty.
 */
#include "engine/canvas/canvas_image.h"

#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/nine_slice.h"
#include "engine/content/fields.h"

namespace Engine {

void CanvasImage::Describe(Fields<CanvasImage>& fields) {
  fields.Include<Graphic>();
  fields.Add("sprite", &CanvasImage::sprite_);
}
ENGINE_REGISTER_TYPE(CanvasImage);

void CanvasImage::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkAllDirty();
}

std::shared_ptr<Texture> CanvasImage::AlphaTexture() const {
  return sprite_ ? sprite_->AlphaTexture() : nullptr;
}

LayoutSizes CanvasImage::Measure(Axis axis) {
  if (!sprite_) return {};
  return {.preferred = MinimumSizeOf(*sprite_)[axis] / TexelsPerCanvasUnit(sprite_.get(), *this)};
}

void CanvasImage::PopulateMesh(CanvasMesh& mesh) {
  if (!sprite_) return Graphic::PopulateMesh(mesh);
  // Leaves the mesh empty and asks for another try at the next refresh.
  if (!sprite_->GetTexture()) return MarkMeshDirty();  // until its atlas comes

  const NineSlice slices(*sprite_, GetRect().LocalRect(),
                         TexelsPerCanvasUnit(sprite_.get(), *this));
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      const Rect rect = slices.RectAt(column, row);
      // A slice without area would only add triangles that show nothing.
      if (rect.width <= 0 || rect.height <= 0) continue;
      mesh.AddQuad(rect, slices.UvAt(column, row), GetColor(), sprite_->GetTexture());
    }
  }
}

float TexelsPerCanvasUnit(const Sprite* sprite, const Graphic& graphic) {
  constexpr float kDefault = 100;
  const Ref<Canvas> canvas = graphic.GetCanvas();
  // A sprite of 200 pixels per unit on a canvas of 100 gives 2, so 64 texels measure 32 units.
  return (sprite ? sprite->PixelsPerUnit() : kDefault) /
         (canvas ? canvas->referencePixelsPerUnit : kDefault);
}

Vec2 MinimumSizeOf(const Sprite& sprite) {
  const Vec4 border = sprite.Border();
  // With a border the middle may shrink to nothing: (10, 5, 20, 15) gives 30 by 20.
  return border == Vec4() ? sprite.UntrimmedSize() : Vec2(border.x + border.z, border.y + border.w);
}

}  // namespace Engine
