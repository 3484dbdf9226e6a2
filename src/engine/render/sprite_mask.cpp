/*
 * Draws a sprite's shape with the mask shader. All masks share one material, and each puts its own
 * cutoff in its property block, so they do not disturb one another.
 */
#include "engine/render/sprite_mask.h"

#include "engine/content/fields.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {

void SpriteMask::Describe(Fields<SpriteMask>& fields) {
  fields.Include<Sortable>();
  fields.Add("sprite", &SpriteMask::sprite);
  fields.Add("alphaCutoff", &SpriteMask::alphaCutoff);
}
ENGINE_REGISTER_TYPE(SpriteMask);

ActiveList<SpriteMask>& SpriteMask::AllEnabled() {
  static ActiveList<SpriteMask> masks;
  return masks;
}

void SpriteMask::Submit(DrawList& list) {
  static const auto material = Material::Create(Shader::ForMasks());
  if (!sprite) return;
  propertyBlock.Set("_Cutoff", alphaCutoff);
  Draw draw = NewDraw();
  // Replaces the material that NewDraw chose, so a mask's own materials have no effect.
  draw.material = material.get();
  AddSprite(list, *sprite, draw);
}

}  // namespace Engine
