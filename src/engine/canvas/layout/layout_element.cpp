/*
 * Names the authored minimum, preferred and flexible sizes and the ignore flag as described
 * fields, and registers the component type.
 */
#include "engine/canvas/layout/layout_element.h"

#include "engine/content/fields.h"

namespace Engine {

void LayoutElement::Describe(Fields<LayoutElement>& fields) {
  fields.Add("min", &LayoutElement::min_);
  fields.Add("preferred", &LayoutElement::preferred_);
  fields.Add("flexible", &LayoutElement::flexible_);
  fields.Add("ignoreLayout", &LayoutElement::ignoreLayout_);
}
ENGINE_REGISTER_TYPE(LayoutElement);

}  // namespace Engine
