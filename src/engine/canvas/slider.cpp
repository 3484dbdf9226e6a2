/*
 * Pressing and dragging both lead to OnDrag, which turns the pointer's place along the fill's
 * parent into a share of its width; SetValue limits that, stretches the fill and raises the event
 * on a change.
 */
#include "engine/canvas/slider.h"

#include <utility>

#include "engine/canvas/screen_space.h"
#include "engine/content/fields.h"

namespace Engine {

void Slider::Describe(Fields<Slider>& fields) {
  fields.Include<Selectable>();
  fields.Add("fill", &Slider::fill);
  fields.Add("value", &Slider::value_);
}
ENGINE_REGISTER_TYPE(Slider);

void Slider::SetValue(float value) {
  // NaN, as from 0 / 0 on a track without width, fails the comparison and becomes 0.
  const float before = std::exchange(value_, value > 0 ? Clamp01(value) : 0);
  if (fill) fill->SetAnchors({0, 0}, {value_, 1});
  if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::OnDrag(PointerEvent& event) {
  const Ref<RectTransform> track = fill ? fill->ParentRect() : nullptr;
  if (!track || !IsInteractable()) return;
  const Rect rect = track->LocalRect();
  SetValue((ScreenToLocal(*track, event.position, event.pressHit.camera).x - rect.x) / rect.width);
}

}  // namespace Engine
