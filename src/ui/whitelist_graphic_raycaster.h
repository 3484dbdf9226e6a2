#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/graphic_raycaster.h"

namespace Quarn::GameFramework {

/// Takes the drags that begin on its object, so that they never reach a scroll view above it.
class DragSwallower : public Engine::Component, public Engine::IDragHandler {};

/// The raycaster of a canvas that a tutorial can restrict. While the process-wide whitelist has any
/// hierarchy path, only the elements at and below those paths get the pointer.
class WhitelistGraphicRaycaster : public Engine::GraphicRaycaster {
 public:
  /// Called once for a press that hits only elements outside the whitelist.
  static std::function<void()> OnHitNonWhitelist;

  /// An element that is active and lies in a scroll view also stops scrolling that by drag.
  static void Add(const std::string& path);
  static void Clear();

  void Raycast(const Engine::PointerEvent& event, std::vector<Engine::RaycastHit>& hits) override;
};

}  // namespace Quarn::GameFramework
