/*
 * Sets its rectangle, on each axis switched on, to the preferred size that the elements of its
 * object settle through Layout::Measure.
 */
#include "engine/canvas/layout/size_fitter.h"

#include "engine/content/fields.h"

namespace Engine {

void SizeFitter::Describe(Fields<SizeFitter>& fields) {
  fields.Add("width", &SizeFitter::width_);
  fields.Add("height", &SizeFitter::height_);
}
ENGINE_REGISTER_TYPE(SizeFitter);

void SizeFitter::Fit(Axis axis) {
  if (axis == Horizontal ? width_ : height_) {
    GetRect().SetSize(axis, Layout::Measure(Owner(), axis).preferred);
  }
}

}  // namespace Engine
