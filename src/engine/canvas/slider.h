#pragma once

#include "engine/base/event.h"
#include "engine/canvas/selectable.h"

namespace Engine {

/// A value from 0 to 1, shown by how far `fill` reaches from the left of its parent. While it is
/// interactable the pointer sets it.
class Slider : public Selectable, public IDragHandler {
 public:
  Ref<RectTransform> fill;
  Event<float> onValueChanged;

  static void Describe(Fields<Slider>& fields);

  float Value() const { return value_; }
  void SetValue(float value);

  void OnLoaded() override { SetValue(value_); }

 private:
  void OnPointerDown(PointerEvent& event) override { OnDrag(event); }
  void OnPointerUp(PointerEvent& /*event*/) override {}
  void OnDrag(PointerEvent& event) override;

  float value_ = 0;
};

}  // namespace Engine
