/*
 * Handles the pointer in three stages that build on each other: following it with a cursor,
 * walking a character to a clicked tile, and limiting walks to a range with an arrow preview.
 * Input is read in the late update, which then advances any walk by one step. `path` holds the
 * tiles still ahead, while `standingOnTile` is the last one reached and the start of the next
 * search.
 */
#include "scenes/tilepath/mouse_controller.h"

#include <algorithm>

#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/render/camera.h"

using namespace Engine;
using finished1::SpriteOf;
using finished1::WasPressedThisFrame;

namespace {

void PlaceOn(SceneObject& object, const SceneObject& overlay, Vec3 offset = {}) {
  object.GetTransform().SetPosition(overlay.GetTransform().Position() + offset);
  SpriteOf(object).sortingOrder = SpriteOf(overlay).sortingOrder;
}

// Never overshoots for a positive `atMost`: from (0, 0) to (3, 4) with 2, the factor is 2 / 5 and
// the result (1.2, 1.6). Clamping to 0 makes a zero distance return `to` at once, so nothing is
// divided by zero.
Vec2 MoveTowards(Vec2 from, Vec2 to, float atMost) {
  const float distance = glm::distance(from, to);
  return distance <= std::max(atMost, 0.0F) ? to : from + (to - from) * (atMost / distance);
}

}  // namespace

namespace finished1 {

void MouseController::Describe(Fields<MouseController>& fields) {
  fields.Add("cursor", &MouseController::cursor);
}
ENGINE_REGISTER_TYPE(MouseController);

Ref<Collider2D> MouseController::GetFocusedOnTile() {
  const Pointer* pointer = TheHost().input.CurrentPointer();
  if (!pointer) return {};
  const auto hits = Physics2D::RaycastAll(Camera::Main()->ScreenToWorldPoint(pointer->position));
  // Overlapping tiles can all be hit; the one with the greatest z counts. Without hits this is the
  // end iterator, which must not be dereferenced.
  const auto highest = std::ranges::max_element(
      hits, {}, [](const Ref<Collider2D>& hit) { return hit->GetTransform().Position().z; });
  return highest == hits.end() ? nullptr : *highest;
}

Ref<SceneObject> MouseController::FollowMouse() const {
  const Ref<Collider2D> hit = GetFocusedOnTile();
  // With no tile under the pointer, the cursor stays where it was last placed.
  if (!hit) return {};
  PlaceOn(*cursor, hit->Owner());
  if (WasPressedThisFrame()) SpriteOf(hit->Owner()).color = Color::White();
  return hit->Owner();
}

}  // namespace finished1

namespace finished2 {

ENGINE_REGISTER_TYPE(CharacterInfo);

void MouseController::Describe(Fields<MouseController>& fields) {
  fields.Include<finished1::MouseController>();
  fields.Add("speed", &MouseController::speed);
  fields.Add("characterTemplate", &MouseController::characterTemplate);
}
ENGINE_REGISTER_TYPE(MouseController);

void MouseController::OnLateUpdate() {
  if (const Tile tile = FocusedTile(); tile && WasPressedThisFrame()) {
    if (character) {
      // A click during a walk replaces the path, and the search starts from the last tile reached,
      // not from the character's position between tiles.
      path = pathFinder.FindPath(character->standingOnTile, tile);
      tile->HideTile();
    } else {
      CreateCharacter(tile);
    }
  }
  if (!path.empty()) MoveAlongPath();
}

// Also moves the cursor and colours a pressed tile, through `FollowMouse`, so it is more than a
// query.
Tile MouseController::FocusedTile() const {
  const Ref<SceneObject> overlay = FollowMouse();
  return overlay ? overlay->GetComponent<OverlayTile>() : nullptr;
}

void MouseController::CreateCharacter(const Tile& tile) {
  const Ref<SceneObject> object = Require(characterTemplate, "characterTemplate").Instantiate();
  // Must be set before the placing below, which goes through `character`.
  character = object->GetComponent<CharacterInfo>();
  PositionCharacterOnLine(tile);
}

void MouseController::PositionCharacterOnLine(const Tile& tile) {
  constexpr float kRaise = 0.0001F;
  PlaceOn(character->Owner(), tile->Owner(), {0, kRaise, 0});
  character->standingOnTile = tile;
}

// Needs a character and a path that is not empty. It reaches at most one tile per call; at speed 4
// and a frame of 0.02 s, the step is 0.08.
void MouseController::MoveAlongPath() {
  constexpr float kArrivedWithin = 0.00001F;
  const Tile target = At(path, 0);
  const Vec3 goal = target->GetTransform().Position();
  Transform& walker = character->GetTransform();
  const Vec2 reached = MoveTowards(walker.Position(), goal, speed * Time::Delta());
  // Only x and y are eased; z takes the goal's value from the first step.
  walker.SetPosition({reached, goal.z});
  if (glm::distance(reached, Vec2(goal)) >= kArrivedWithin) return;
  // Arrival also brings the tile's sorting order and makes it the start of later searches.
  PositionCharacterOnLine(target);
  path.erase(path.begin());
}

}  // namespace finished2

namespace finished3 {

ENGINE_REGISTER_TYPE(CharacterInfo);

void MouseController::Describe(Fields<MouseController>& fields) {
  fields.Include<finished2::MouseController>();
  fields.Add("movementRange", &MouseController::movementRange);
}
ENGINE_REGISTER_TYPE(MouseController);

void MouseController::OnLateUpdate() {
  if (const Tile tile = FocusedTile()) {
    const bool inRange = std::ranges::find(rangeFinderTiles, tile) != rangeFinderTiles.end();
    // The range is filled only once a character exists, so the preview can rely on one. It is held
    // back during a walk because it would overwrite the path being walked.
    if (inRange && !isMoving) PreviewPathTo(tile);
    if (WasPressedThisFrame()) OnTileClicked(tile);
  }
  if (isMoving) MoveAlongPath();
}

void MouseController::PreviewPathTo(const Tile& tile) {
  path = pathFinder.FindPath(character->standingOnTile, tile, rangeFinderTiles);
  // Wipes the previous arrow before the new one is drawn.
  for (const Tile& inRange : rangeFinderTiles) {
    inRange.As<OverlayTile>()->SetSprite(ArrowTranslator::ArrowDirection::None);
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The standing tile leads into the first piece, and the last has no next, which gives it the
    // head. For a path A, B from S, A is chosen from (S, A, B) and B from (A, B, empty).
    const Tile previous = i > 0 ? path[i - 1] : character->standingOnTile;
    const Tile next = i + 1 < path.size() ? path[i + 1] : nullptr;
    path[i].As<OverlayTile>()->SetSprite(
        ArrowTranslator::TranslateDirection(previous, path[i], next));
  }
}

void MouseController::OnTileClicked(const Tile& tile) {
  if (character) {
    tile->HideTile();
    isMoving = !path.empty();
  } else {
    CreateCharacter(tile);
  }
  // Covers a newly created character and a click with no path; once a walk starts, the range waits
  // for its end.
  if (!isMoving) GetInRangeTiles();
}

void MouseController::GetInRangeTiles() {
  rangeFinderTiles =
      RangeFinder::GetTilesInRange(character->standingOnTile->grid2DLocation(), movementRange);
  for (const Tile& tile : rangeFinderTiles) tile.As<OverlayTile>()->ShowTile();
}

void MouseController::MoveAlongPath() {
  finished2::MouseController::MoveAlongPath();
  // The base call removes a tile on arrival, so an empty path means the walk is over and
  // `standingOnTile` is already the final tile, from which the new range is measured.
  if (!path.empty()) return;
  GetInRangeTiles();
  isMoving = false;
}

}  // namespace finished3
