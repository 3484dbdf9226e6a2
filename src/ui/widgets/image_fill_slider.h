#pragma once

#include "engine/canvas/rect_transform.h"

namespace Quarn::GameFramework {

/// A bar that fills by stretching its rectangle.
class ImageFillSlider : public Engine::RectComponent {
 public:
  bool IsVertical = false;
  /// Its length when it is full.
  float SumLength = 0;

  static void Describe(Engine::Fields<ImageFillSlider>& fields);

  /// As it was last stored, also beyond 0 to 1.
  float FillAmount() const { return fillAmount_; }
  /// Stores the amount and shows it.
  void StoreFillAmount(float amount);
  /// Shows the amount without storing it.
  void SetFillAmount(float amount) const;

 private:
  float fillAmount_ = 0;
};

}  // namespace Quarn::GameFramework
