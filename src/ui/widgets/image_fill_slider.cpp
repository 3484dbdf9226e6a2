/*
 * Shows a fill amount as the size of a rectangle along one axis and leaves the other axis alone.
 */
#include "ui/widgets/image_fill_slider.h"

#include "engine/content/fields.h"

namespace Quarn::GameFramework {

using namespace Engine;

void ImageFillSlider::Describe(Fields<ImageFillSlider>& fields) {
  fields.Add("IsVertical", &ImageFillSlider::IsVertical);
  fields.Add("SumLength", &ImageFillSlider::SumLength);
}
ENGINE_REGISTER_TYPE(ImageFillSlider);

void ImageFillSlider::StoreFillAmount(float amount) {
  fillAmount_ = amount;
  SetFillAmount(amount);
}

void ImageFillSlider::SetFillAmount(float amount) const {
  Vec2 size = GetRect().SizeDelta();
  // Only the shown length is clamped: with a `SumLength` of 200, 0.25 gives 50 and 1.5 gives 200.
  size[IsVertical ? Vertical : Horizontal] = Clamp01(amount) * SumLength;
  GetRect().SetSizeDelta(size);
}

}  // namespace Quarn::GameFramework
