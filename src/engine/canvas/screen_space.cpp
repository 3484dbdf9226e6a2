/*
 * Converts points between screen pixels, the world and a rectangle's own space. Without a camera,
 * x and y pass unchanged, and z is dropped or becomes 0.
 */
#include "engine/canvas/screen_space.h"

#include "engine/canvas/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace Engine {

Vec2 WorldToScreen(Vec3 world, const Ref<Camera>& camera) {
  return camera ? camera->WorldToScreenPoint(world) : Vec2(world);
}

Vec3 ScreenToWorld(Vec2 screen, const Ref<Camera>& camera) {
  return camera ? camera->ScreenToWorldPoint(screen) : Vec3(screen, 0);
}

Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen, const Ref<Camera>& camera) {
  return rect.GetTransform().InverseTransformPoint(ScreenToWorld(screen, camera));
}

}  // namespace Engine
