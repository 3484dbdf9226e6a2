#include "simbuild/entity/visual_group_table.h"

#include "engine/render/sprite_renderer.h"
#include "simbuild/entity/sbs_entity_part.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

constexpr float kHiddenUpTo = 0.001F;
constexpr float kFullFrom = 0.999F;

float Snapped(float factor) { return factor >= kFullFrom ? 1 : factor; }

Color MaterialColor(const Renderer& renderer) {
  const std::shared_ptr<Material> material = renderer.GetMaterial();
  const bool hasColor = material && material->HasProperty(SBSEntityPart::COLOR_ID);
  return hasColor ? material->GetColor(SBSEntityPart::COLOR_ID) : Color::White();
}

/// A factor of 1 takes the override away.
void OverrideColor(Renderer& renderer, Color color, float factor) {
  renderer.propertyBlock.Clear();
  if (factor != 1) renderer.propertyBlock.Set(SBSEntityPart::COLOR_ID, color);
}

}  // namespace

void VisualGroupTable::Add(Renderer& renderer) {
  if (const auto shape = renderer.Owner().GetComponent<Polyline>()) {
    shapes_.push_back({shape, shape->color});
  } else if (const auto tilemap = renderer.Owner().GetComponent<Tilemap>()) {
    tilemaps_.push_back({tilemap, tilemap->color});
  } else {
    const auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer);
    renderers_.push_back({renderer, sprite ? sprite->color : MaterialColor(renderer)});
  }
}

void VisualGroupTable::SetAlpha(float alpha) {
  const bool shown = alpha > kHiddenUpTo;
  const float factor = Snapped(alpha);
  for (const auto& [renderer, base] : renderers_) {
    if (!renderer) continue;
    renderer->SetEnabled(shown);
    if (!shown) continue;
    if (const auto sprite = renderer.As<SpriteRenderer>()) {
      sprite->color.a = base.a * factor;
    } else {
      OverrideColor(*renderer, MaterialColor(*renderer).WithAlpha(base.a * factor), factor);
    }
  }
  for (const auto& [tilemap, base] : tilemaps_) {
    if (!tilemap) continue;
    if (const auto renderer = tilemap->Owner().GetComponent<Renderer>()) {
      renderer->SetEnabled(shown);
    }
    if (shown) tilemap->color.a = base.a * factor;
  }
  for (const auto& [shape, base] : shapes_) {
    if (!shape) continue;
    shape->SetEnabled(shown);
    if (shown) shape->color.a = base.a * factor;
  }
}

void VisualGroupTable::SetTint(float darken) {
  const float factor = Snapped(darken);
  const Color tint{factor, factor, factor, 1};
  for (const auto& [renderer, base] : renderers_) {
    if (const auto sprite = renderer.As<SpriteRenderer>()) {
      sprite->color = (base * tint).WithAlpha(sprite->color.a);
    } else if (renderer) {
      OverrideColor(*renderer, base * tint, factor);
    }
  }
  for (const auto& [tilemap, base] : tilemaps_) {
    if (tilemap) tilemap->color = (base * tint).WithAlpha(tilemap->color.a);
  }
}

}  // namespace Zelt::SimBuildSystemV2
