#pragma once

#include "engine/canvas/pointer_event.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

/// A control that takes presses and can be locked against them.
class Selectable : public RectComponent, public IPointerPressHandler {
 public:
  bool interactable = true;

  static void Describe(Fields<Selectable>& fields);

  /// Its own flag, and that of every canvas group on or above its object.
  bool IsInteractable() const;
};

}  // namespace Engine
