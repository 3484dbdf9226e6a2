#pragma once

#include <optional>
#include <ostream>

#include "engine/host/window.h"
#include "support/engine_test.h"

namespace Testing {

/// A headless screen with a real graphics device, for what only pixels show. While it lives the
/// host's screen has its size. Stepping a frame draws nothing; `Capture` does.
class HeadlessScreen {
 public:
  explicit HeadlessScreen(Engine::Vec2i size);

  /// The scenes as they stand, with (0, 0) at the lower left.
  Engine::Image Capture() { return window_->Capture(); }

 private:
  std::optional<Engine::Window> window_;
};

}  // namespace Testing

namespace Engine {

void PrintTo(Color32 color, std::ostream* out);

}  // namespace Engine

/// Matches a pixel within a few steps of a colour written "#rrggbb" or "#rrggbbaa".
MATCHER_P(IsColor, text, "") {
  const Engine::Vec4 off = arg.ToColor().ToVec4() - Engine::Color::Parse(text).value().ToVec4();
  return glm::length(off) < 5.0F / 255;
}
