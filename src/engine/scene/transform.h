#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Engine {

/// Where an object stands, relative to its parent. Every object has exactly one.
class Transform final : public Component {
 public:
  static void Describe(Fields<Transform>& fields);

  Vec3 LocalPosition() const { return position_; }
  void SetLocalPosition(Vec3 position);
  /// Degrees about z, then x, then y; a positive z turns the x axis towards the y axis.
  Vec3 LocalRotation() const { return rotation_; }
  void SetLocalRotation(Vec3 degrees);
  Vec3 LocalScale() const { return scale_; }
  void SetLocalScale(Vec3 scale);

  /// In world space.
  Vec3 Position() const { return {LocalToWorld()[3]}; }
  void SetPosition(Vec3 position);
  /// The product of the scales from the root down; exact as long as nothing above is turned.
  Vec3 WorldScale() const;

  const Mat4& LocalToWorld() const;
  /// An axis that a scale of zero has flattened maps to zero.
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const { return Engine::TransformPoint(LocalToWorld(), local); }
  Vec3 InverseTransformPoint(Vec3 world) const {
    return Engine::TransformPoint(WorldToLocal(), world);
  }

  void OnLoaded() override { Invalidate(); }

 private:
  friend class SceneObject;

  bool AllowsMultiple() const override { return false; }

  const Transform* Parent() const;
  void Invalidate();
  /// Takes the local values that leave it where it is once it is under `parent`.
  void RebaseOn(const Transform* parent);

  Vec3 position_;
  Vec3 rotation_;
  Vec3 scale_{1};
  mutable Mat4 localToWorld_;
  mutable bool stale_ = true;
};

}  // namespace Engine
