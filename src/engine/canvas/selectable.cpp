/*
 * Walks from the control's own object up through its parents: an enabled canvas group that is not
 * interactable locks it, and otherwise its own flag decides.
 */
#include "engine/canvas/selectable.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/enabled_components.h"

namespace Engine {

void Selectable::Describe(Fields<Selectable>& fields) {
  fields.Add("interactable", &Selectable::interactable);
}

bool Selectable::IsInteractable() const {
  for (Ref<SceneObject> object = Owner(); object; object = object->Parent()) {
    const auto group = EnabledComponent<CanvasGroup>(*object);
    if (group && !group->interactable) return false;
  }
  return interactable;
}

}  // namespace Engine
