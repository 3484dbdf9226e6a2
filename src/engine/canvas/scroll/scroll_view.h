#pragma once

#include "engine/canvas/pointer_event.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

/// Moves `content` through its own rectangle by drag and wheel, and lets it glide on after a
/// drag. A `ClipRect` beside it hides what is outside.
class ScrollView : public RectComponent, public IDragHandler, public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Axis direction = Vertical;

  static void Describe(Fields<ScrollView>& fields);

  /// How far the content's left or top edge lies before its own. It stops at both ends.
  double Offset() const { return offset_; }
  void SetOffset(double offset);
  /// Of the offset, per second.
  float Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0; }

 protected:
  float ViewLength() const { return GetRect().Size()[direction]; }

  void OnUpdate() override;
  void OnDisable() override;

 private:
  virtual double ContentLength() const;
  /// Puts the content where the offset says.
  virtual void ShowOffset();

  void OnPotentialDrag(PointerEvent& /*event*/) override { StopMovement(); }
  void OnBeginDrag(PointerEvent& /*event*/) override { dragging_ = true; }
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& /*event*/) override { dragging_ = false; }
  void OnScroll(PointerEvent& event) override;

  void Glide(float seconds);

  /// A float would be coarser than a pixel far down a long list.
  double offset_ = 0;
  float velocity_ = 0;
  float draggedThisFrame_ = 0;
  bool dragging_ = false;
};

}  // namespace Engine
