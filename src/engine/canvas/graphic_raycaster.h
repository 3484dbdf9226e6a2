#pragma once

#include <vector>

#include "engine/canvas/pointer_event.h"
#include "engine/scene/component.h"

namespace Engine {

/// Lets the pointer hit the graphics of the root canvas on its object.
class GraphicRaycaster : public Component {
 public:
  /// Asks every canvas, from the front to the back. The first hit gets the pointer's events.
  static std::vector<RaycastHit> RaycastAll(const PointerEvent& event);

  /// Appends the hits of its canvas, the foremost first, to those of the canvases in front.
  virtual void Raycast(const PointerEvent& event, std::vector<RaycastHit>& hits);
};

}  // namespace Engine
