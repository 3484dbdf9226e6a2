/*
 * Drags and wheel turns change an offset, which SetOffset keeps between 0 and the length by which
 * the content exceeds the view before ShowOffset places the content. A drag also feeds a running
 * average of its speed, which OnUpdate turns into a fading glide after release.
 */
#include "engine/canvas/scroll/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/screen_space.h"
#include "engine/content/fields.h"
#include "engine/host/time.h"

namespace Engine {
namespace {

constexpr float kWheelStep = 60;
/// The share of a glide's speed that is left after a second.
constexpr float kGlideDecay = 0.1F;
constexpr float kRestingSpeed = 5;
/// How far back the speed of a drag is averaged.
constexpr float kDragMemorySeconds = 0.06F;

}  // namespace

void ScrollView::Describe(Fields<ScrollView>& fields) {
  fields.Add("content", &ScrollView::content);
  fields.Add("direction", &ScrollView::direction);
}
ENGINE_REGISTER_TYPE(ScrollView);

void ScrollView::SetOffset(double offset) {
  offset_ = std::clamp(offset, 0.0, std::max(0.0, ContentLength() - ViewLength()));
  ShowOffset();
}

void ScrollView::OnUpdate() {
  const float seconds = Time::Delta(Clock::Unscaled);
  const float dragged = std::exchange(draggedThisFrame_, 0);
  if (dragging_ && seconds > 0) {
    // A frame of 0.015 s gives the new speed a quarter of the weight, so a pointer held still
    // before release wears the average down.
    velocity_ = glm::mix(velocity_, dragged / seconds, Clamp01(seconds / kDragMemorySeconds));
  }
  // Zero seconds while dragging leave the speed unfaded, yet the offset is still clamped anew.
  Glide(dragging_ ? 0 : seconds);
}

void ScrollView::Glide(float seconds) {
  const double goal = offset_ + velocity_ * seconds;
  SetOffset(goal);
  velocity_ *= std::pow(kGlideDecay, seconds);
  // The offset misses the goal only when it was clamped, so a glide ends at either edge.
  if (offset_ != goal || std::abs(velocity_) < kRestingSpeed) StopMovement();
}

void ScrollView::OnDisable() {
  dragging_ = false;
  StopMovement();
}

double ScrollView::ContentLength() const { return content ? content->Size()[direction] : 0; }

void ScrollView::ShowOffset() {
  if (content) {
    content->SetSpan(direction, static_cast<float>(-offset_), content->Size()[direction]);
  }
}

void ScrollView::OnDrag(PointerEvent& event) {
  const Vec2 moved = ScreenToLocal(GetRect(), event.position, event.pressHit.camera) -
                     ScreenToLocal(GetRect(), event.position - event.delta, event.pressHit.camera);
  draggedThisFrame_ = direction == Vertical ? moved.y : -moved.x;
  SetOffset(offset_ + draggedThisFrame_);
}

void ScrollView::OnScroll(PointerEvent& event) {
  StopMovement();
  SetOffset(offset_ - event.scroll.y * kWheelStep);
}

}  // namespace Engine
