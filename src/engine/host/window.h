#pragma once

#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/graphics_device.h"

struct SDL_Window;

namespace Engine {

enum class Display { Real, Headless };

/// The screen that frames are drawn to, and the source of input. While it lives, it is what the
/// host draws with and opens addresses by.
class Window {
 public:
  /// It has the proportions of the host's screen; a real one is made to fit the display. Having no
  /// display or no OpenGL ES 3.0 is a not-supported error.
  Window(const std::string& title, Display display);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Brings the host's screen and input up to date. Closing the window requests the quit.
  void PollEvents();
  /// The scenes as they stand, drawn but not shown.
  Image Capture();

 private:
  void Open(const std::string& title, Display display);
  void Close();
  void MeasureScreen() const;
  void DrawScenes();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GraphicsDevice> device_;
  DrawList frame_;
};

}  // namespace Engine
