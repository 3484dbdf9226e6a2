/*
 * Shows and hides map-cell overlays through the alpha of their sprite, decides which height
 * differences can be stepped over, and picks the arrow piece drawn on a tile. Overlays hide
 * themselves during the update in which a press begins. The mouse controller acts in late update,
 * so the clicked tile can be shown again within the same frame.
 */
#include "scenes/tilepath/overlay_tile.h"

#include <cmath>

#include "engine/host/host.h"

using namespace Engine;

namespace finished1 {

bool WasPressedThisFrame() {
  const Pointer* pointer = TheHost().input.CurrentPointer();
  return pointer && pointer->press.pressedThisFrame;
}

SpriteRenderer& SpriteOf(const SceneObject& object) {
  return Require(object.GetComponent<SpriteRenderer>(), "the sprite renderer of " + object.name);
}

ENGINE_REGISTER_TYPE(OverlayTile);

void OverlayTile::HideTile() { SpriteOf(Owner()).color = Color::White().WithAlpha(0); }

void OverlayTile::OnUpdate() {
  if (WasPressedThisFrame()) HideTile();
}

}  // namespace finished1

namespace finished2 {

void OverlayTile::Describe(Fields<OverlayTile>& fields) {
  fields.Add("isBlocked", &OverlayTile::isBlocked);
}
ENGINE_REGISTER_TYPE(OverlayTile);

bool OverlayTile::IsWithinStepOf(const OverlayTile& other) const {
  // Heights 2 and 3 are within a step of each other, 2 and 4 are not. The test is symmetric, so
  // climbing and descending have the same limit.
  constexpr float kHighestStep = 1.0001F;  // one, and room for rounding
  return std::abs(GetTransform().Position().z - other.GetTransform().Position().z) <= kHighestStep;
}

Tiles NeighboursIn(const TileMap& map, Vec2i cell) {
  Tiles neighbours;
  for (const Vec2i& step : {Vec2i(1, 0), Vec2i(-1, 0), Vec2i(0, 1), Vec2i(0, -1)}) {
    const auto found = map.find(cell + step);
    // A cell that is missing from the map and one with a null entry are both skipped, so callers
    // may dereference what they get.
    if (found != map.end() && found->second) neighbours.push_back(found->second);
  }
  return neighbours;
}

}  // namespace finished2

namespace finished3 {

void OverlayTile::Describe(Fields<OverlayTile>& fields) {
  fields.Include<finished2::OverlayTile>();
  fields.Add("arrows", &OverlayTile::arrows);
}
ENGINE_REGISTER_TYPE(OverlayTile);

void OverlayTile::ShowTile() { finished1::SpriteOf(Owner()).color = Color::White(); }

void OverlayTile::SetSprite(ArrowTranslator::ArrowDirection direction) {
  const auto renderers = Owner().GetComponentsInChildren<SpriteRenderer>();
  SpriteRenderer& arrow = *At(renderers, 1);
  const bool shown = direction != ArrowTranslator::ArrowDirection::None;
  arrow.color = Color::White().WithAlpha(shown ? 1 : 0);
  // Leaves before the lookup, so `None` is never used as an index into `arrows`; the old sprite
  // stays in place, fully transparent.
  if (!shown) return;
  arrow.sprite = At(arrows, static_cast<int>(direction));
  arrow.sortingOrder = renderers.front()->sortingOrder;
}

}  // namespace finished3
