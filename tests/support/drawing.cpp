/*
 * Opens a headless window at the size given to the host's screen, and prints colours as #rrggbbaa
 * in test messages.
 */
#include "support/drawing.h"

#include "engine/base/format.h"

namespace Testing {

HeadlessScreen::HeadlessScreen(Engine::Vec2i size) {
  Engine::TheHost().screen.size = size;
  window_.emplace("test", Engine::Display::Headless);
  Engine::TheHost().draw = nullptr;
}

}  // namespace Testing

void Engine::PrintTo(Color32 color, std::ostream* out) {
  *out << Format("#{0:x2}{1:x2}{2:x2}{3:x2}", color.r, color.g, color.b, color.a);
}
