#pragma once

#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace Engine {

/// A base camera draws by itself; an overlay camera only as part of a base camera's stack.
enum class CameraRole { Base, Overlay };
ENGINE_ENUM_NAMES(CameraRole, Base, Overlay);

enum class CameraClear { SolidColor, Nothing };
ENGINE_ENUM_NAMES(CameraClear, SolidColor, Nothing);

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

/// From a box of the world, seen along z, to a target that spans -1 to 1.
Mat4 OrthographicProjection(const Bounds& box);

/// An orthographic view that fills the screen and looks along its object's z axis. It sees all
/// depths.
class Camera final : public Component {
 public:
  /// Half the height of the view, in world units.
  float orthographicSize = 5;
  LayerMask cullingMask = LayerMask::All();
  CameraRole role = CameraRole::Base;

  // Of a base camera.
  CameraClear clear = CameraClear::SolidColor;
  Color backgroundColor = Color::Black();
  /// One with a greater priority draws later.
  int priority = 0;
  /// The overlay cameras that draw over it, in order.
  std::vector<Ref<Camera>> stack;

  static void Describe(Fields<Camera>& fields);
  /// The enabled base cameras, each followed by the enabled overlay cameras of its stack.
  static std::vector<Ref<Camera>> InDrawingOrder();
  /// The base camera that draws first; empty when none is enabled.
  static Ref<Camera> Main();

  /// The width and height of the view, in world units.
  Vec2 ViewSize() const;
  /// From the world to the screen, which spans -1 to 1.
  Mat4 ViewProjection() const;

  /// In pixels from the lower left corner.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// The point under a pixel, in the camera's own plane.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  /// The viewport runs from (0, 0) at the lower left to (1, 1). The ray starts in the camera's
  /// plane.
  Ray ViewportPointToRay(Vec2 viewport) const;

 private:
  void OnEnable() override;
  void OnDisable() override;
  bool RunsInEditMode() const override { return true; }
  bool AllowsMultiple() const override { return false; }

  /// Its object's placement without the scale.
  Mat4 ViewToWorld() const;
};

/// Marks the camera that a camera rig steers. The engine only keeps and switches it.
class CameraRigBrain final : public Component {};

}  // namespace Engine
