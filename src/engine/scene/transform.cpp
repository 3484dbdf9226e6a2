/*
 * Keeps an object's place as position, degrees and scale relative to its parent, and derives its
 * world matrix on demand. Setters mark the cached matrix stale from this object down, and
 * LocalToWorld rebuilds it from the parent's, so a fresh matrix always has fresh ones above it.
 * RebaseOn works the other way, from a world placement back to local values under a new parent.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

glm::quat Turn(Vec3 degrees) {
  const Vec3 angles = glm::radians(degrees);
  // The rightmost factor acts first, so the point turns about z, then x, then y. DegreesOf must
  // extract in the same order.
  return glm::angleAxis(angles.y, Vec3(0, 1, 0)) * glm::angleAxis(angles.x, Vec3(1, 0, 0)) *
         glm::angleAxis(angles.z, Vec3(0, 0, 1));
}

Vec3 DegreesOf(glm::quat turn) {
  Vec3 angles;
  glm::extractEulerAngleYXZ(glm::mat4_cast(turn), angles.y, angles.x, angles.z);
  return glm::degrees(angles);
}

glm::quat WorldTurn(Ref<SceneObject> object) {
  glm::quat turn = Turn({});
  for (; object; object = object->Parent()) {
    turn = Turn(object->GetTransform().LocalRotation()) * turn;
  }
  return turn;
}

Vec3 Reciprocal(Vec3 scale) {
  // Zero stays zero, so a flattened axis gives no infinity: a scale of (2, 0, 4) becomes (0.5, 0,
  // 0.25).
  for (int axis = 0; axis < 3; ++axis) scale[axis] = scale[axis] == 0 ? 0 : 1 / scale[axis];
  return scale;
}

}  // namespace

void Transform::Describe(Fields<Transform>& fields) {
  fields.Add("position", &Transform::position_);
  fields.Add("rotation", &Transform::rotation_);
  fields.Add("scale", &Transform::scale_);
}

void Transform::SetLocalPosition(Vec3 position) {
  position_ = position;
  Invalidate();
}

void Transform::SetLocalRotation(Vec3 degrees) {
  rotation_ = degrees;
  Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
  scale_ = scale;
  Invalidate();
}

void Transform::SetPosition(Vec3 position) {
  SetLocalPosition(Parent() ? Parent()->InverseTransformPoint(position) : position);
}

Vec3 Transform::WorldScale() const { return Parent() ? Parent()->WorldScale() * scale_ : scale_; }

const Mat4& Transform::LocalToWorld() const {
  if (stale_) {
    Mat4 matrix = glm::translate(Parent() ? Parent()->LocalToWorld() : Mat4(), position_);
    if (rotation_ != Vec3()) matrix *= glm::mat4_cast(Turn(rotation_));
    localToWorld_ = glm::scale(matrix, scale_);
    stale_ = false;
  }
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const {
  // The inverse undoes the steps of LocalToWorld in reverse: move back, turn back, unscale. The
  // conjugate of a unit quaternion is its inverse.
  Mat4 matrix = glm::scale(Mat4(), Reciprocal(scale_));
  if (rotation_ != Vec3()) matrix *= glm::mat4_cast(glm::conjugate(Turn(rotation_)));
  matrix = glm::translate(matrix, -position_);
  return Parent() ? matrix * Parent()->WorldToLocal() : matrix;
}

const Transform* Transform::Parent() const {
  const SceneObject* parent = Owner().parent_;
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::Invalidate() {
  if (stale_) return;  // and so is everything below it
  stale_ = true;
  for (const auto& child : Owner().children_) child->GetTransform().Invalidate();
}

// Must run while the object still hangs under its old parent, because the world values are read
// through it.
void Transform::RebaseOn(const Transform* parent) {
  const Vec3 place = Position();
  const glm::quat turnAbove = WorldTurn(parent ? &parent->Owner() : nullptr);
  // Under an equal turn the degrees stay as they were set; extraction would bring 450 about z back
  // as 90.
  if (turnAbove != WorldTurn(Owner().Parent())) {
    rotation_ = DegreesOf(glm::conjugate(turnAbove) * WorldTurn(Owner()));
  }
  scale_ = parent ? WorldScale() * Reciprocal(parent->WorldScale()) : WorldScale();
  position_ = parent ? parent->InverseTransformPoint(place) : place;
}

}  // namespace Engine
