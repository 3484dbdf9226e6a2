/*
 * Orders the enabled cameras for drawing and converts between world, viewport and pixels. All
 * conversions rest on `ViewSize`, which follows the current screen, and on `ViewToWorld`, so a
 * change to either moves drawing and picking together. Enabling and disabling keep the shared list
 * from which `InDrawingOrder` takes its base cameras.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>
#include <map>

#include "engine/base/active_list.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

ActiveList<Camera> enabledCameras;

// At least one pixel each way, because the conversions divide by it.
Vec2 ScreenSize() { return glm::max(TheHost().screen.size, 1); }

}  // namespace

Mat4 OrthographicProjection(const Bounds& box) {
  return glm::orthoLH(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z);
}

void Camera::Describe(Fields<Camera>& fields) {
  fields.Add("orthographicSize", &Camera::orthographicSize);
  fields.Add("cullingMask", &Camera::cullingMask);
  fields.Add("role", &Camera::role);
  fields.Add("clear", &Camera::clear);
  fields.Add("backgroundColor", &Camera::backgroundColor);
  fields.Add("priority", &Camera::priority);
  fields.Add("stack", &Camera::stack);
}
ENGINE_REGISTER_TYPE(Camera);
ENGINE_REGISTER_TYPE(CameraRigBrain);

std::vector<Ref<Camera>> Camera::InDrawingOrder() {
  // Sorted by priority; cameras of equal priority keep the order in which the list visits them.
  std::multimap<int, Camera*> bases;
  enabledCameras.ForEach([&](Camera& camera) {
    if (camera.role == CameraRole::Base) bases.emplace(camera.priority, &camera);
  });

  std::vector<Ref<Camera>> cameras;
  for (const auto& [priority, base] : bases) {
    cameras.emplace_back(base);
    std::ranges::copy_if(base->stack, std::back_inserter(cameras), [](const Ref<Camera>& camera) {
      return camera && camera->IsActiveAndEnabled() && camera->role == CameraRole::Overlay;
    });
  }
  return cameras;
}

Ref<Camera> Camera::Main() {
  const std::vector<Ref<Camera>> cameras = InDrawingOrder();
  return cameras.empty() ? nullptr : cameras.front();
}

// The height is fixed and the width follows the screen: 1920 by 1080 with a size of 5 gives about
// 17.8 by 10.
Vec2 Camera::ViewSize() const { return ScreenSize() * (2 * orthographicSize / ScreenSize().y); }

Mat4 Camera::ViewProjection() const {
  return OrthographicProjection(Bounds::Around({}, Vec3(ViewSize(), 2))) *
         glm::inverse(ViewToWorld());
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  // Maps -1 to 1 onto 0 to 1 and then onto pixels: 0 on a screen 1920 wide becomes 960.
  return (Vec2(TransformPoint(ViewProjection(), world)) * 0.5F + 0.5F) * ScreenSize();
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  return ViewportPointToRay(screen / ScreenSize()).origin;
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Mat4 toWorld = ViewToWorld();
  return {TransformPoint(toWorld, Vec3((viewport - 0.5F) * ViewSize(), 0)), toWorld[2]};
}

void Camera::OnEnable() { enabledCameras.Add(*this); }

void Camera::OnDisable() { enabledCameras.Remove(*this); }

Mat4 Camera::ViewToWorld() const {
  Mat4 matrix = GetTransform().LocalToWorld();
  for (int axis = 0; axis < 3; ++axis) {
    const float length = glm::length(matrix[axis]);
    // An axis scaled to zero has no direction, and dividing by its length would give NaN, so a
    // default matrix's column stands in.
    matrix[axis] = length > 0 ? matrix[axis] / length : Mat4()[axis];
  }
  return matrix;
}

}  // namespace Engine
