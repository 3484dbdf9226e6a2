#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

// Without a camera the world is that of an overlay canvas: the screen in pixels.

namespace Engine {

class Camera;
class RectTransform;

Vec2 WorldToScreen(Vec3 world, const Ref<Camera>& camera);
Vec3 ScreenToWorld(Vec2 screen, const Ref<Camera>& camera);
/// The point under a pixel, in the space of `rect`.
Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen, const Ref<Camera>& camera);

}  // namespace Engine
