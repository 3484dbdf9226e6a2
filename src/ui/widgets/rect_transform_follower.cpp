/*
 * Carries a target's position over to its own canvas in each late update: from world to screen
 * with the target's camera, then from screen to the parent's local space with its own.
 */
#include "ui/widgets/rect_transform_follower.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/screen_space.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

ENGINE_REGISTER_TYPE(RectTransformFollower);

void RectTransformFollower::SetTarget(const Ref<RectTransform>& target, Vec2 offset) {
  Target = target;
  Offset = offset;
  if (!target) return;
  // The cameras are looked up only here, so a canvas that changes its camera, or a `Target`
  // assigned directly, needs another call.
  targetCamera_ = Canvas::CameraOf(target->Owner());
  ownCamera_ = Canvas::CameraOf(Owner());
}

void RectTransformFollower::ClearTarget() {
  Target = {};
  Offset = {};
  targetCamera_ = {};
}

void RectTransformFollower::OnLateUpdate() {
  const Ref<RectTransform> parent = GetRect().ParentRect();
  if (!Target || !parent) return;
  const Vec2 screen = WorldToScreen(Target->GetTransform().Position(), targetCamera_);
  GetRect().SetAnchoredPosition(ScreenToLocal(*parent, screen, ownCamera_) + Offset);
}

}  // namespace Quarn::GameFramework
