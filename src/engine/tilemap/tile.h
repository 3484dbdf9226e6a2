#pragma once

#include <memory>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/content/asset.h"

namespace Engine {

class Sprite;
class Tilemap;
template <class T>
class Fields;

/// What a cell takes from its tile alone, so that a tilemap cannot change it.
enum class TileFlags { None, LockColor, LockTransform, LockAll };
ENGINE_ENUM_NAMES(TileFlags, None, LockColor, LockTransform, LockAll);

/// The shape that a tile stands for in physics.
enum class TileColliderKind { None, Sprite, Grid };
ENGINE_ENUM_NAMES(TileColliderKind, None, Sprite, Grid);

/// Scales, turns and then moves a tile's sprite about the cell's anchor. The default does nothing.
struct TileTransform {
  Vec2 offset;
  /// Degrees, counter-clockwise.
  float angle = 0;
  Vec2 scale{1};

  static void Describe(Fields<TileTransform>& fields);

  Vec2 Apply(Vec2 point) const;
  bool operator==(const TileTransform&) const = default;
};

/// What one cell shows.
struct TileData {
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  TileTransform transform;
  TileFlags flags = TileFlags::None;
  TileColliderKind colliderKind = TileColliderKind::None;
};

/// What a tilemap holds in a cell, and asks for that cell's look.
class TileBase : public Asset {
 public:
  /// Runs when the tile is put on a cell. Answering true has the neighbouring cells asked anew.
  virtual bool StartUp(Vec3i /*cell*/, const Tilemap& /*tilemap*/) { return false; }
  /// By default, nothing to see.
  virtual TileData GetTileData(Vec3i /*cell*/, const Tilemap& /*tilemap*/) const { return {}; }
};

/// The ordinary tile: the same sprite in every cell.
class Tile : public TileBase {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  TileTransform transform;
  TileFlags flags = TileFlags::LockColor;
  TileColliderKind colliderKind = TileColliderKind::Sprite;

  static void Describe(Fields<Tile>& fields);

  TileData GetTileData(Vec3i cell, const Tilemap& tilemap) const override;
};

}  // namespace Engine
