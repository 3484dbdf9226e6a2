/*
 * Keeps the x and y of a transform in step with anchors, pivot, anchored position and size. The
 * setters change the fields and end in Place, which moves the transform and, if the rectangle
 * itself changed, places the children, so a new size travels down the hierarchy. `placedAt_`
 * remembers where Place last put the transform; a difference from it, the drift, is a move made
 * elsewhere and is taken into the anchored position.
 */
#include "engine/canvas/rect_transform.h"

#include <utility>

#include "engine/canvas/layout/layout.h"
#include "engine/scene/scene_object.h"

namespace Engine {

void ReadAuthored(const AuthoredValue& from, Insets& to) {
  const Vec4 sides = from.IsNumber() ? Vec4(ReadAs<float>(from)) : ReadAs<Vec4>(from);
  to = {sides.x, sides.y, sides.z, sides.w};
}

FieldKind FieldKindOf(std::type_identity<Insets> /*insets*/) {
  return {"number, or [left, bottom, right, top]"};
}

std::string WriteAuthored(Insets from) {
  const Vec4 sides(from.left, from.bottom, from.right, from.top);
  // Equal sides go out as one number, which ReadAuthored spreads over all four again.
  return sides == Vec4(sides.x) ? WriteAuthored(sides.x) : WriteAuthored(sides);
}

void RectTransform::Describe(Fields<RectTransform>& fields) {
  fields.Add("anchorMin", &RectTransform::anchorMin_);
  fields.Add("anchorMax", &RectTransform::anchorMax_);
  fields.Add("pivot", &RectTransform::pivot_);
  fields.Add("anchoredPosition", &RectTransform::anchoredPosition_);
  fields.Add("sizeDelta", &RectTransform::sizeDelta_);
}
ENGINE_REGISTER_TYPE(RectTransform);

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Read before the anchors change, because after a drift the position is worked out from the
  // present anchor point.
  const Vec2 position = AnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  Place(position);
}

Vec2 RectTransform::AnchoredPosition() const {
  if (Drift() == Vec2()) return anchoredPosition_;
  return Vec2(GetTransform().LocalPosition()) - AnchorPoint();
}

Vec2 RectTransform::Drift() const {
  // Before the first Place there is nothing to compare with, so the stored position counts.
  return placedAt_ ? Vec2(GetTransform().LocalPosition()) - *placedAt_ : Vec2();
}

void RectTransform::SetAnchoredPosition(Vec2 position) { Place(position); }

void RectTransform::SetSizeDelta(Vec2 delta) {
  sizeDelta_ = delta;
  Place(AnchoredPosition());
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta_ = max - min;
  // The inverse of OffsetMin. With min 10, max -10 and pivot 0.5, the size delta is -20 and the
  // position 10 - 10 = 0: centred, and 10 short of the anchors on both sides.
  Place(min + sizeDelta_ * pivot_);
}

Vec2 RectTransform::Size() const { return AnchorBox().Size() + sizeDelta_; }

void RectTransform::SetSize(Axis axis, float size) {
  // In a box of 300 between the anchors, a size of 200 gives a delta of -100.
  sizeDelta_[axis] = size - AnchorBox().Size()[axis];
  Place(AnchoredPosition());
}

void RectTransform::SetSpan(Axis axis, float inset, float size) {
  Vec2 position = AnchoredPosition();
  anchorMin_[axis] = anchorMax_[axis] = axis == Horizontal ? 0 : 1;
  sizeDelta_[axis] = size;
  // Y points up, so a vertical span hangs below the top edge. Inset 10, size 50 and pivot 0.5 give
  // -10 - 50 + 25 = -35, which covers -60 to -10.
  position[axis] = (axis == Horizontal ? inset : -inset - size) + size * pivot_[axis];
  Place(position);
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
  const Rect local = LocalRect();
  const Bounds world =
      Bounds{{local.Min(), 0}, {local.Max(), 0}}.Transformed(GetTransform().LocalToWorld());
  return Rect::FromMinMax(world.min, world.max);
}

Ref<RectTransform> RectTransform::ParentRect() const {
  const Ref<SceneObject> above = Owner().Parent();
  if (!above) return {};
  // After a change of parent the cached rectangle belongs to the old one and must be looked up
  // again.
  if (parent_ && &parent_->Owner() != above.Get()) parent_ = {};
  return above->GetCached(parent_);
}

void RectTransform::OnLoaded() { Place(anchoredPosition_); }

void RectTransform::OnEnable() {
  Place(AnchoredPosition());
  // Place marks the layout only when the rectangle has changed, but enabling affects it in any
  // case.
  Layout::MarkDirty(Owner());
}

void RectTransform::OnDisable() { Layout::MarkDirty(Owner()); }

Rect RectTransform::AnchorBox() const {
  const Ref<RectTransform> parent = ParentRect();
  // Without a parent rectangle the box is empty, so the size is just the size delta.
  const Rect outer = parent ? parent->LocalRect() : Rect();
  const Vec2 min = outer.Min() + outer.Size() * anchorMin_;
  const Vec2 size = outer.Size() * (anchorMax_ - anchorMin_);
  return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::AnchorPoint() const {
  const Rect box = AnchorBox();
  return box.Min() + box.Size() * pivot_;
}

void RectTransform::Place(Vec2 anchoredPosition) {
  Transform& transform = GetTransform();
  anchoredPosition_ = anchoredPosition;
  placedAt_ = AnchorPoint() + anchoredPosition;
  // With `placedAt_` just renewed, the drift is the distance still to go. Z is left alone.
  if (Drift() != Vec2()) transform.SetLocalPosition({*placedAt_, transform.LocalPosition().z});

  const Rect rect = LocalRect();
  // Children depend on this rectangle and not on where it lies, so a mere move ends here. The new
  // value is stored first, so a nested call with the same rectangle ends here too.
  if (std::exchange(placedRect_, rect) == rect) return;
  PlaceChildren();
  // Children are placed even under a disabled rectangle; only layout and listeners are left out.
  if (!IsActiveAndEnabled()) return;
  Layout::MarkDirty(Owner());
  for (const auto& listener : Owner().GetComponents<IResizeListener>()) listener->OnResized();
}

void RectTransform::PlaceChildren() const {
  for (const Ref<SceneObject>& child : Owner().Children()) {
    const auto rect = child->GetComponent<RectTransform>();
    // Its anchors have just moved, so they cannot tell where it had been put.
    if (rect) rect->Place(rect->anchoredPosition_ + rect->Drift());
  }
}

RectTransform& RectComponent::GetRect() const {
  if (!rect_) rect_ = Owner().GetOrAddComponent<RectTransform>();
  return *rect_;
}

}  // namespace Engine
