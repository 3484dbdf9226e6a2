#pragma once

#include "engine/physics/collider_2d.h"
#include "engine/scene/template.h"
#include "scenes/tilepath/path_finder.h"

namespace finished1 {

/// Keeps the cursor on the overlay under the mouse, and shows the one that is clicked.
class MouseController : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> cursor;

  static void Describe(Engine::Fields<MouseController>& fields);

  /// Of the colliders under the mouse, the highest; empty when there is none.
  static Engine::Ref<Engine::Collider2D> GetFocusedOnTile();

 protected:
  /// Moves the cursor, shows a clicked overlay, and answers the overlay under the mouse if any.
  Engine::Ref<Engine::SceneObject> FollowMouse() const;

 private:
  // After the overlays have hidden themselves for a click.
  void OnLateUpdate() override { FollowMouse(); }
};

}  // namespace finished1

namespace finished2 {

class CharacterInfo : public Engine::Component {
 public:
  Tile standingOnTile;
};

/// The first click places a character; each further one sends it to the clicked tile.
class MouseController : public finished1::MouseController {
 public:
  /// World units a second.
  float speed = 0;
  std::shared_ptr<Engine::Template> characterTemplate;

  static void Describe(Engine::Fields<MouseController>& fields);

  void PositionCharacterOnLine(const Tile& tile);
  /// One frame's walk towards the next tile of the path, which must not be empty.
  virtual void MoveAlongPath();

 protected:
  /// `FollowMouse`, answering a tile.
  Tile FocusedTile() const;
  void CreateCharacter(const Tile& tile);

  Engine::Ref<CharacterInfo> character;
  /// The tiles still to walk.
  Tiles path;

 private:
  void OnLateUpdate() override;

  PathFinder pathFinder;
};

}  // namespace finished2

namespace finished3 {

class CharacterInfo : public finished2::CharacterInfo {};

/// While the character stands, its range shows, and arrows lead to the tile of it under the mouse.
/// A click has it walk the last path shown.
class MouseController : public finished2::MouseController {
 public:
  int movementRange = 3;

  static void Describe(Engine::Fields<MouseController>& fields);

  /// Finds and shows the range around the character.
  void GetInRangeTiles();
  void MoveAlongPath() override;

 private:
  void OnLateUpdate() override;
  void PreviewPathTo(const Tile& tile);
  void OnTileClicked(const Tile& tile);

  PathFinder pathFinder;
  Tiles rangeFinderTiles;
  bool isMoving = false;
};

}  // namespace finished3
