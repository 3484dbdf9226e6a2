#include "engine/host/input.h"

namespace Engine {

void Press::Set(bool isDown) {
  if (down == isDown) return;
  down = isDown;
  (isDown ? pressedThisFrame : releasedThisFrame) = true;
}

Pointer* Input::CurrentPointer() {
  if (touchscreen) return &*touchscreen;
  return mouse ? &*mouse : nullptr;
}

int Input::TouchCount() const {
  return touchscreen ? touchscreen->otherFingersDown + (touchscreen->press.down ? 1 : 0) : 0;
}

void Input::EndFrame() {
  const auto settle = [](Press& press) { press = {.down = press.down}; };
  if (touchscreen) settle(touchscreen->press);
  if (!mouse) return;
  settle(mouse->press);
  settle(mouse->right);
  mouse->scroll = {};
}

}  // namespace Engine
