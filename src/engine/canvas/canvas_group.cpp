/*
 * Registers the group and its three fields for authored content; alpha and blocksRaycasts take
 * effect when a canvas gathers its elements.
 */
#include "engine/canvas/canvas_group.h"

#include "engine/content/fields.h"

namespace Engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& fields) {
  fields.Add("alpha", &CanvasGroup::alpha);
  fields.Add("interactable", &CanvasGroup::interactable);
  fields.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
ENGINE_REGISTER_TYPE(CanvasGroup);

}  // namespace Engine
