#pragma once

#include "engine/canvas/rect_transform.h"

namespace Quarn::GameFramework {

/// Keeps a panel that stretches over the screen inside the safe area. It fits once, when it starts.
class SafeAreaFitter : public Engine::RectComponent {
 public:
  /// `symX` takes the larger side inset for both sides. Does nothing without the camera service.
  void SafeArea(bool symX, bool ignoreY);

 private:
  void OnStart() override { SafeArea(true, false); }
};

}  // namespace Quarn::GameFramework
