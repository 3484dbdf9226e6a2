#pragma once

#include <string>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace Testing {

/// Builds canvases from pieces of JSON and works them with the pointer. One unit is one pixel.
class CanvasTest : public EngineTest {
 public:
  using Pieces = std::vector<std::string>;

  static constexpr const char* kImage = R"({"type": "CanvasImage"})";
  static constexpr const char* kLabel = R"({"type": "Label"})";

  /// An object whose rectangle is measured from the lower left corner of its parent's.
  static std::string Box(const std::string& name, Engine::Rect rect, Pieces components = {},
                         const Pieces& children = {});
  /// A `GButton` with the caption "Caption", which takes hits itself.
  static std::string Button(const std::string& name, Engine::Rect rect, int level = 1);
  /// A hub; each pair is a key and a reference.
  static std::string Hub(const std::vector<std::pair<std::string, std::string>>& entries);
  /// An overlay canvas, which has been stepped until its buttons take clicks.
  Engine::Ref<Engine::SceneObject> Show(const Pieces& children, const std::string& name = "Canvas",
                                        const std::string& raycaster = "GraphicRaycaster");
  /// Sets up the camera service, whose UI camera is far from the screen's own coordinates.
  void InitCameras();

  /// At a path from a root, active or not.
  static Engine::Ref<Engine::SceneObject> Find(const std::string& path);
  template <class T>
  static Engine::Ref<T> Get(const std::string& path) {
    return Find(path)->GetComponent<T>();
  }
  static Engine::Rect ScreenRect(const std::string& path);

  void Click(const std::string& path) { ClickAt(ScreenRect(path).Center()); }
  /// Presses, and moves by `step` in each of `frames` frames. The press is still held afterwards.
  void Drag(Engine::Vec2 from, Engine::Vec2 step, int frames);
};

}  // namespace Testing

namespace Engine {

inline void PrintTo(const Rect& rect, std::ostream* out) { *out << rect.ToString(); }

}  // namespace Engine

/// Matches a rectangle within a hundredth.
MATCHER_P4(IsRect, x, y, width, height, "") {
  const Engine::Vec4 actual(arg.x, arg.y, arg.width, arg.height);
  return glm::distance(actual, Engine::Vec4(x, y, width, height)) < 0.01F;
}
