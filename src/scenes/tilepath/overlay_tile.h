#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "scenes/tilepath/arrow_translator.h"

// The three path-finding scenes grow out of one another: finished1 has overlays and a cursor,
// finished2 adds a character that walks, and finished3 its range and a preview of its path. Content
// names their components in full, as in "finished3.OverlayTile".

namespace finished1 {

/// Whether the primary button, or a finger, went down in this frame.
bool WasPressedThisFrame();
/// A null-reference error when the object has none.
Engine::SpriteRenderer& SpriteOf(const Engine::SceneObject& object);

/// The clickable cover of a map cell. Every click hides it.
class OverlayTile : public Engine::Component {
 public:
  void HideTile();

 private:
  void OnUpdate() override;
};

}  // namespace finished1

namespace finished2 {

/// An overlay that a path can lead over.
class OverlayTile : public finished1::OverlayTile {
 public:
  // Left by the last search: the distances from its start and to its end, and where it came from.
  int G = 0;
  int H = 0;
  Engine::Ref<OverlayTile> Previous;
  /// It is never entered.
  bool isBlocked = false;
  /// The cell of the tile that it covers.
  Engine::Vec3i gridLocation;

  static void Describe(Engine::Fields<OverlayTile>& fields);

  int F() const { return G + H; }
  Engine::Vec2i grid2DLocation() const { return gridLocation; }
  /// Whether their heights, which are their world z, differ by at most one step.
  bool IsWithinStepOf(const OverlayTile& other) const;
};

using Tile = Engine::Ref<OverlayTile>;
using Tiles = std::vector<Tile>;
using TileMap = std::unordered_map<Engine::Vec2i, Tile>;

/// Those of `map` at x + 1, x - 1, y + 1 and y - 1, in that order.
Tiles NeighboursIn(const TileMap& map, Engine::Vec2i cell);

}  // namespace finished2

namespace finished3 {

using finished2::Tile;
using finished2::Tiles;

/// An overlay with a second sprite below it, for its piece of the path's arrow.
class OverlayTile : public finished2::OverlayTile {
 public:
  /// By `ArrowDirection`.
  std::vector<std::shared_ptr<Engine::Sprite>> arrows;

  static void Describe(Engine::Fields<OverlayTile>& fields);

  void ShowTile();
  void SetSprite(ArrowTranslator::ArrowDirection direction);
};

}  // namespace finished3
