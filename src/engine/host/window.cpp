#include "engine/host/window.h"

#include <SDL.h>

#include "engine/base/console.h"
#include "engine/host/host.h"
#include "engine/render/frame_builder.h"
#include "engine/render/gl/device.h"

namespace Engine {
namespace {

// Leaves room for the title bar.
constexpr float kShareOfDisplay = 0.92F;

[[noreturn]] void Fail(const std::string& problem) {
  throw Error(ErrorKind::NotSupported, problem + " (" + SDL_GetError() + ")");
}

/// Only those that have a display to go to; SDL would otherwise settle for drawing off screen.
std::string VideoDrivers(Display display) {
  if (display == Display::Headless) return "offscreen";
  std::string drivers = SDL_getenv("DISPLAY") ? "x11," : "";
  if (SDL_getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
  if (drivers.empty()) throw Error(ErrorKind::NotSupported, "there is no display; try --headless");
  return drivers;
}

void StartVideo(Display display) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDrivers(display).c_str(), SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("there is no display; try --headless");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

Vec2i FittedToDisplay(Vec2 size) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
  const Vec2 room = Vec2(usable.w, usable.h) * kShareOfDisplay / size;
  return glm::round(size * glm::min(1.0F, glm::min(room.x, room.y)));
}

/// SDL measures from the top, and in units that may be larger than pixels.
Vec2 ToScreenPixels(SDL_Window* window, int x, int y) {
  Vec2i units;
  SDL_GetWindowSize(window, &units.x, &units.y);
  return (Vec2(x, units.y - 1 - y) + 0.5F) * Vec2(TheHost().screen.size) / Vec2(units);
}

void OnMouseMoved(Input& input, Vec2 position) {
  if (input.mouse) input.mouse->position = position;
  // A finger does not hover.
  if (input.touchscreen && input.touchscreen->press.down) input.touchscreen->position = position;
}

void OnMouseButton(Input& input, Vec2 position, const SDL_MouseButtonEvent& event) {
  const bool down = event.state == SDL_PRESSED;
  Pointer* pointer = input.CurrentPointer();
  if (event.button == SDL_BUTTON_LEFT && pointer) {
    pointer->position = position;
    pointer->press.Set(down);
  } else if (event.button == SDL_BUTTON_RIGHT && input.mouse) {
    input.mouse->position = position;
    input.mouse->right.Set(down);
  }
}

void OpenInBrowser(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0) {
    Console::Warning("Could not open " + address + ": " + SDL_GetError());
  }
}

}  // namespace

Window::Window(const std::string& title, Display display) {
  StartVideo(display);
  try {
    Open(title, display);
  } catch (...) {
    Close();
    throw;
  }
  MeasureScreen();
  TheHost().draw = [this] {
    DrawScenes();
    SDL_GL_SwapWindow(window_);
  };
  if (display == Display::Real) TheHost().openAddress = OpenInBrowser;
}

Window::~Window() {
  TheHost().draw = nullptr;
  TheHost().openAddress = nullptr;
  Close();
}

void Window::PollEvents() {
  Host& host = TheHost();
  (host.screen.neverSleeps ? SDL_DisableScreenSaver : SDL_EnableScreenSaver)();

  // A button's change ends this frame's events. So a quick click is a press in one frame and a
  // release in the next, each at its own place.
  bool buttonChanged = false;
  for (SDL_Event event; !buttonChanged && SDL_PollEvent(&event) != 0;) {
    if (event.type == SDL_QUIT) {
      RequestQuit();
    } else if (event.type == SDL_WINDOWEVENT) {
      MeasureScreen();
    } else if (event.type == SDL_MOUSEMOTION) {
      OnMouseMoved(host.input, ToScreenPixels(window_, event.motion.x, event.motion.y));
    } else if (event.type == SDL_MOUSEWHEEL && host.input.mouse) {
      host.input.mouse->scroll += Vec2(event.wheel.x, event.wheel.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      OnMouseButton(host.input, ToScreenPixels(window_, event.button.x, event.button.y),
                    event.button);
      buttonChanged = true;
    }
  }
}

Image Window::Capture() {
  DrawScenes();
  return device_->ReadScreen(TheHost().screen.size);
}

void Window::Open(const std::string& title, Display display) {
  Vec2i size = TheHost().screen.size;
  if (display == Display::Real) size = FittedToDisplay(size);
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                       size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) Fail("the window could not be opened");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) Fail("OpenGL ES 3.0 is not available");
  SDL_GL_SetSwapInterval(1);
  device_ = std::make_unique<Gl::Device>();
}

void Window::Close() {
  device_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Window::MeasureScreen() const {
  Screen& screen = TheHost().screen;
  SDL_GL_GetDrawableSize(window_, &screen.size.x, &screen.size.y);
  screen.safeArea = Rect::FromMinMax({}, screen.size);
}

void Window::DrawScenes() {
  BuildFrame(frame_);
  device_->Execute(frame_);
}

}  // namespace Engine
