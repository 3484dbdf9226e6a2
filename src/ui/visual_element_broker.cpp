/*
 * Builds the styled element on the first request and hands out that same instance from then on, so
 * a later change to either field does not reach it.
 */
#include "ui/visual_element_broker.h"

#include "engine/content/fields.h"

namespace Quarn::GameFramework {

void VisualElementBroker::Describe(Engine::Fields<VisualElementBroker>& fields) {
  fields.Add("ClassName", &VisualElementBroker::ClassName);
  fields.Add("StyleSheet", &VisualElementBroker::StyleSheet);
}
ENGINE_REGISTER_TYPE(VisualElementBroker);

Engine::VisualElement& VisualElementBroker::VisualElement() {
  if (!element_) element_ = {.classes = {ClassName}, .styleSheets = {StyleSheet}};
  return *element_;
}

}  // namespace Quarn::GameFramework
