/*
 * Filters what a canvas raycast has found against one process-wide set of hierarchy paths. `Add`
 * and `Clear` change that set along with the drag swallowers that belong to it, and each `Raycast`
 * reads it. If no hit is allowed, the hits stay in the list but point to a shared hidden object.
 */
#include "ui/whitelist_graphic_raycaster.h"

#include <algorithm>
#include <set>
#include <utility>

#include "boot/services/g_util.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/scroll/scroll_view.h"
#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/scene/scene.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

std::set<std::string> whiteList;
std::vector<Ref<DragSwallower>> dragSwallowers;
Ref<SceneObject> blocker;
/// Several canvases can refuse the same press.
std::int64_t lastReportedFrame = -1;

// Made on first need, and again whenever the reference has become empty. It has to outlive scene
// loads because raycasters of different scenes share it.
Ref<SceneObject> GetBlocker() {
  if (!blocker) {
    blocker = SceneObject::Create("WhitelistRaycasterBlocker");
    blocker->SetActive(false);
    blocker->AddComponent<CanvasImage>();
    Scenes::KeepAcrossLoads(*blocker);
  }
  return blocker;
}

bool IsPathAllowed(const std::string& path) {
  return std::ranges::any_of(whiteList, [&](const std::string& entry) {
    // The slash keeps siblings with a common prefix apart: the entry `Root/Shop` lets
    // `Root/Shop/Buy` through, but not `Root/Shop2`.
    return path == entry || path.starts_with(entry + "/");
  });
}

bool IsAllowed(const RaycastHit& hit) {
  return hit.object && IsPathAllowed(GUtil::GetHierarchyPath(hit.object->GetTransform()));
}

bool IsPointerPressedThisFrame() {
  const Pointer* pointer = TheHost().input.CurrentPointer();
  return pointer && pointer->press.pressedThisFrame;
}

void TrySwallowScrollDrag(const std::string& path) {
  const Ref<SceneObject> object = Scenes::Find(path);
  if (!object || !object->GetComponentInParent<ScrollView>()) return;
  // A swallower that a `Clear` of this frame has destroyed is still there, but switched off.
  if (!EnabledComponents<DragSwallower>(*object).empty()) return;
  dragSwallowers.push_back(object->AddComponent<DragSwallower>());
}

}  // namespace

ENGINE_REGISTER_TYPE(DragSwallower);
ENGINE_REGISTER_TYPE(WhitelistGraphicRaycaster);

std::function<void()> WhitelistGraphicRaycaster::OnHitNonWhitelist;

void WhitelistGraphicRaycaster::Add(const std::string& path) {
  if (path.empty()) return;
  whiteList.insert(path);
  TrySwallowScrollDrag(path);
}

void WhitelistGraphicRaycaster::Clear() {
  whiteList.clear();
  for (const Ref<DragSwallower>& swallower : std::exchange(dragSwallowers, {})) {
    if (!swallower) continue;
    // Switched off first, so that an `Add` later in the same frame does not take it for a working
    // swallower.
    swallower->SetEnabled(false);
    swallower->Destroy();
  }
}

void WhitelistGraphicRaycaster::Raycast(const PointerEvent& event, std::vector<RaycastHit>& hits) {
  GraphicRaycaster::Raycast(event, hits);
  if (whiteList.empty() || hits.empty()) return;
  if (std::ranges::any_of(hits, IsAllowed)) {
    // One allowed hit is enough to drop the refused ones, so a refused element lying over an
    // allowed one does not block it.
    std::erase_if(hits, std::not_fn(IsAllowed));
    return;
  }

  for (RaycastHit& hit : hits) hit.object = GetBlocker();
  if (!IsPointerPressedThisFrame()) return;
  // `exchange` gives back the frame of the previous report, so a second canvas that refuses the
  // same press stops here.
  if (std::exchange(lastReportedFrame, Time::Frame()) == Time::Frame()) return;
  if (const std::function<void()> report = OnHitNonWhitelist) report();  // it may replace itself
}

}  // namespace Quarn::GameFramework
