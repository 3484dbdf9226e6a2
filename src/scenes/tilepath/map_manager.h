#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/template.h"
#include "engine/tilemap/tilemap.h"
#include "scenes/tilepath/overlay_tile.h"

namespace finished1 {

/// On its first frame, covers every (x, y) of the tilemaps below it with one overlay, on the
/// highest tile there. A scene has one; a later one destroys its own object.
class MapManagerBase : public Engine::Component {
 public:
  std::shared_ptr<Engine::Template> overlayTemplate;
  Engine::Ref<Engine::SceneObject> overlayContainer;

  static void Describe(Engine::Fields<MapManagerBase>& fields);

 protected:
  static Engine::Ref<MapManagerBase> First();

 private:
  void OnCreate() override;
  void OnStart() override;

  /// Where several have a tile, the earlier gets the overlay.
  virtual std::vector<Engine::Ref<Engine::Tilemap>> MappedTilemaps() const = 0;
  virtual void AddToMap(Engine::Vec3i cell, Engine::SceneObject& overlay) = 0;

  Engine::SceneObject& CreateOverlay(const Engine::Tilemap& tilemap, Engine::Vec3i cell) const;
};

/// Maps only the first tilemap.
class MapManager : public MapManagerBase {
 public:
  static Engine::Ref<MapManager> Instance() { return First().As<MapManager>(); }

  std::unordered_map<Engine::Vec2i, Engine::Ref<Engine::SceneObject>> map;

 private:
  std::vector<Engine::Ref<Engine::Tilemap>> MappedTilemaps() const override;
  void AddToMap(Engine::Vec3i cell, Engine::SceneObject& overlay) override;
};

}  // namespace finished1

namespace finished2 {

/// Maps all tilemaps, those of a higher sorting order first.
class MapManager : public finished1::MapManagerBase {
 public:
  static Engine::Ref<MapManager> Instance() { return First().As<MapManager>(); }

  TileMap map;

 private:
  std::vector<Engine::Ref<Engine::Tilemap>> MappedTilemaps() const override;
  void AddToMap(Engine::Vec3i cell, Engine::SceneObject& overlay) override;
};

}  // namespace finished2

namespace finished3 {

class MapManager : public finished2::MapManager {
 public:
  static Engine::Ref<MapManager> Instance() { return First().As<MapManager>(); }

  /// The neighbours within one height step of a mapped cell; any other is a missing-key error.
  Tiles GetSurroundingTiles(Engine::Vec2i cell) const;
  const Tile& TileAt(Engine::Vec2i cell) const;
};

}  // namespace finished3
