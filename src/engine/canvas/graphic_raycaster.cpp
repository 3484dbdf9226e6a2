/*
 * Finds the graphics under the pointer. RaycastAll visits canvases from front to back and lets the
 * raycaster of each append to one shared list, whose order therefore decides what is hit first.
 * Each element passes through flags, clip and bounds before its own IsHitAt is asked.
 */
#include "engine/canvas/graphic_raycaster.h"

#include <algorithm>

#include "engine/base/console.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/screen_space.h"

namespace Engine {
namespace {

bool IsHit(const CanvasElement& element, Vec3 world) {
  const Graphic& graphic = *element.graphic;
  if (!graphic.raycastTarget || !element.blocksRaycasts) return false;
  if (element.clip && !element.clip->Contains(world)) return false;
  // The box in the world rules out what a scale of zero has flattened.
  if (!graphic.GetRect().WorldRect().Contains(world)) return false;
  const Vec2 local = graphic.GetTransform().InverseTransformPoint(world);
  // IsHitAt expects a point inside the rectangle, so the rectangle is tested first.
  return graphic.GetRect().LocalRect().Contains(local) && graphic.IsHitAt(local);
}

}  // namespace

ENGINE_REGISTER_TYPE(GraphicRaycaster);

std::vector<RaycastHit> GraphicRaycaster::RaycastAll(const PointerEvent& event) {
  std::vector<RaycastHit> hits;
  for (const Ref<Canvas>& canvas : Canvas::FrontToBack()) {
    const auto raycaster = canvas ? EnabledComponent<GraphicRaycaster>(canvas->Owner()) : nullptr;
    if (raycaster) CallGuarded([&] { raycaster->Raycast(event, hits); });
  }
  return hits;
}

void GraphicRaycaster::Raycast(const PointerEvent& event, std::vector<RaycastHit>& hits) {
  const Ref<Canvas> canvas = Owner().GetComponent<Canvas>();
  const Vec3 world = ScreenToWorld(event.position, canvas->ViewCamera());
  std::vector<CanvasElement> elements = canvas->Elements();
  // Elements come in drawing order, in which later ones cover earlier ones. Reversing the copy
  // puts the foremost first.
  std::ranges::reverse(elements);
  for (const CanvasElement& element : elements) {
    if (IsHit(element, world)) hits.push_back({element.graphic->Owner(), canvas->ViewCamera()});
  }
}

}  // namespace Engine
