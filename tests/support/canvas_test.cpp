/*
 * Builds scene objects as JSON text and drives them with simulated pointer input. The string
 * builders nest: their results go in as children or components of other pieces, and nothing exists
 * until the finished text reaches Spawn. Names go into the JSON unescaped, so they must not
 * contain quotes or backslashes. Lookups follow a slash-separated path through the loaded scenes,
 * and an object's place on the screen is its world rectangle projected through its canvas's
 * camera.
 */
#include "support/canvas_test.h"

#include "boot/services/camera_mgr.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/screen_space.h"
#include "engine/render/camera.h"

namespace Testing {

using namespace Engine;

std::string CanvasTest::Box(const std::string& name, Rect rect, Pieces components,
                            const Pieces& children) {
  // The transform goes in front of the caller's components. With both anchors at the parent's
  // lower left corner, sizeDelta is the size itself and anchoredPosition is the centre: {10, 20,
  // 100, 40} gives position (60, 40) and size (100, 40).
  components.insert(components.begin(),
                    Format(R"({{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                               "anchoredPosition": [{0}, {1}], "sizeDelta": [{2}, {3}]}})",
                           rect.Center().x, rect.Center().y, rect.width, rect.height));
  return Format(R"({{"name": "{0}", "components": [{1}], "children": [{2}]}})", name,
                Join(components, ","), Join(children, ","));
}

std::string CanvasTest::Button(const std::string& name, Rect rect, int level) {
  return Box(name, rect,
             {kImage,
              Format(R"({{"type": "GButton", "Level": {0}, "RelatedTexts": ["Caption"]}})", level)},
             {Box("Caption", {0, 0, rect.width, rect.height},
                  {R"({"type": "Label", "raycastTarget": true})"})});
}

std::string CanvasTest::Hub(const std::vector<std::pair<std::string, std::string>>& entries) {
  Pieces records;
  for (const auto& [key, reference] : entries) {
    records.push_back(Format(R"({{"key": "{0}", "Component": "{1}"}})", key, reference));
  }
  return R"({"type": "ComponentRefHub", "ComRefs": [)" + Join(records, ",") + "]}";
}

Ref<SceneObject> CanvasTest::Show(const Pieces& children, const std::string& name,
                                  const std::string& raycaster) {
  Ref<SceneObject> canvas = Spawn(
      Box(name, {}, {R"({"type": "Canvas"})", R"({"type": ")" + raycaster + R"("})"}, children));
  Step(2);
  return canvas;
}

void CanvasTest::InitCameras() {
  Spawn(R"({"name": "Cameras", "components": [{"type": "CameraMgr"}, )" +
        Hub({{"Camera_UI", "UI:Camera"},
             {"Camera_Default", "World:Camera"},
             {"Camera_Base", "Base:Camera"}}) +
        R"(], "children": [
          {"name": "Base", "components": [{"type": "Camera"}]},
          {"name": "World", "components": [{"type": "Camera"}, {"type": "CameraRigBrain"}]},
          {"name": "UI", "position": [40, -7], "components": [{"type": "Camera"}]}]})");
  Await(Quarn::GameFramework::CameraMgr::Init());
}

Ref<SceneObject> CanvasTest::Find(const std::string& path) {
  const std::size_t slash = path.find('/');
  for (const Ref<SceneObject>& root : Scenes::Roots()) {
    // Without a slash, substr(0, npos) is the whole path. The first root with this name decides: a
    // later namesake is not searched.
    if (root->name != path.substr(0, slash)) continue;
    return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
  }
  return {};
}

Rect CanvasTest::ScreenRect(const std::string& path) {
  const Rect world = Get<RectTransform>(path)->WorldRect();
  const Ref<Camera> camera = Canvas::CameraOf(*Find(path));
  return Rect::FromMinMax(WorldToScreen({world.Min(), 0}, camera),
                          WorldToScreen({world.Max(), 0}, camera));
}

void CanvasTest::Drag(Vec2 from, Vec2 step, int frames) {
  PressAt(from);
  // The pointer moves before the first of these frames: from (10, 10) by (5, 0) for 3 frames
  // visits x = 15, 20 and 25.
  for (int i = 0; i < frames; ++i) MovePointer(from += step);
}

}  // namespace Testing
