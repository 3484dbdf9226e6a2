/*
 * Turns the pointer's press, movement and release into moves and turns of one piece of furniture.
 * OnUpdate grabs a piece on a press outside the canvas, drags it while it is held and lets it go
 * on release; held_ and area_ are set together by Grab and carry the state between frames.
 */
#include "furniture_hand.h"

#include "boot/services/camera_mgr.h"
#include "engine/canvas/pointer_dispatch.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"

namespace Sample {

using namespace Engine;
using Quarn::GameFramework::CameraMgr;

namespace {

constexpr float kHeldTint = 0.8F;
constexpr float kLongestTap = 0.1F;  // in world units

}  // namespace

void FurnitureHand::Describe(Fields<FurnitureHand>& fields) {
  fields.Add("areas", &FurnitureHand::areas);
}
ENGINE_REGISTER_TYPE(FurnitureHand);

void FurnitureHand::OnUpdate() {
  const Pointer* pointer = TheHost().input.CurrentPointer();
  if (!pointer) return;
  const Vec2 world = CameraMgr::Instance()->CameraDefault()->ScreenToWorldPoint(pointer->position);
  if (pointer->press.pressedThisFrame && !held_ && !PointerDispatch::IsOverCanvas()) {
    Grab({world, 0});
  }
  if (!held_) return;
  // Runs on the release frame too, so the last movement still counts when LetGo tells a drag from
  // a tap.
  DragTo({world, 0});
  if (!pointer->press.down) LetGo();
}

void FurnitureHand::Grab(Vec3 world) {
  for (const Ref<FurnitureArea>& area : areas) {
    held_ = area->PieceAt(world);
    if (!held_) continue;
    area_ = area;
    grabbedAt_ = world;
    startedAt_ = area->grid->GetCellCenterWorld({held_->cell, 0});
    dragged_ = false;
    held_->Entity().SetVisualTint(kHeldTint);
    return;
  }
}

void FurnitureHand::DragTo(Vec3 world) {
  // Once set it stays set until the next grab, so dragging back to the start is no tap.
  dragged_ = dragged_ || glm::distance(world, grabbedAt_) > kLongestTap;
  const Vec2i cell = area_->grid->WorldToCell(startedAt_ + world - grabbedAt_);
  if (cell != held_->cell) area_->TryPlace(*held_, cell, held_->dir);
}

void FurnitureHand::LetGo() {
  // Where a quarter turn has no room, a half turn has.
  for (int turns = 0; !dragged_ && turns < 2; ++turns) {
    // Directions count from 1: with four of them, a piece at 4 tries 1, then 2.
    const int dir = (held_->dir + turns) % Furniture::kDirections + 1;
    if (area_->TryPlace(*held_, held_->cell, dir)) break;
  }
  held_->Entity().SetVisualTint(1);
  held_ = nullptr;
}

}  // namespace Sample
