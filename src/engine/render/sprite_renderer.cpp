/*
 * Draws a sprite as one quad, tinted and possibly mirrored about its pivot. Submit prepares the
 * draw and AddSprite, which masks use too, adds the geometry and texture.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/content/fields.h"

namespace Engine {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& fields) {
  fields.Include<Renderer>();
  fields.Add("sprite", &SpriteRenderer::sprite);
  fields.Add("color", &SpriteRenderer::color);
  fields.Add("flipX", &SpriteRenderer::flipX);
  fields.Add("flipY", &SpriteRenderer::flipY);
}
ENGINE_REGISTER_TYPE(SpriteRenderer);

Mat4 SpriteRenderer::FlipMatrix() const {
  Mat4 flip;
  if (flipX) flip[0].x = -1;
  if (flipY) flip[1].y = -1;
  return flip;
}

Bounds SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  // Mirroring moves the bounds unless the pivot is central: -0.2 to 0.8 across becomes -0.8 to
  // 0.2.
  return flipX || flipY ? sprite->LocalBounds().Transformed(FlipMatrix()) : sprite->LocalBounds();
}

void SpriteRenderer::Submit(DrawList& list) {
  if (!sprite || color.a <= 0) return;
  Draw draw = NewDraw();
  // Multiplied on the right, so that the flip acts on the vertices before the object's own
  // transform.
  if (flipX || flipY) draw.transform *= FlipMatrix();
  draw.tint = color;
  AddSprite(list, *sprite, draw);
}

void AddSprite(DrawList& list, const Sprite& sprite, Draw draw) {
  draw.texture = sprite.GetTexture().get();
  if (!draw.texture) return;
  const std::array<Vertex, 4> corners = sprite.Vertices();
  draw.vertices = corners;
  draw.triangles = Sprite::Triangles();
  list.Add(draw);
}

}  // namespace Engine
