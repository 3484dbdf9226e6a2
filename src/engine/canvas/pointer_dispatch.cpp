/*
 * Turns the state of one pointer into handler calls, once per frame. Step updates the shared
 * `event`, finds the foremost hit and then sends exits and enters, press, drag, release and
 * scroll, in that order unless a release has to come before a new press. BeginPress picks the
 * receivers and keeps them in `hold`, so drag and release reach the same objects wherever the
 * pointer is by then. Handlers get `event` by reference, so what one writes there is seen by the
 * next.
 */
#include "engine/canvas/pointer_dispatch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/console.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/pointer_event.h"
#include "engine/host/host.h"

namespace Engine::PointerDispatch {
namespace {

constexpr float kDragThresholdPixels = 10;

/// Who gets the events of the press that is held.
struct Hold {
  Ref<SceneObject> pressed;
  Ref<SceneObject> clicked;
  Ref<SceneObject> dragged;
  bool dragging = false;
};

PointerEvent event;
Hold hold;
/// The object under the pointer and those above it.
std::vector<Ref<SceneObject>> hovered;

// Walks up from the object itself and ends empty if nothing above has such a handler. Send accepts
// that, so callers need no check.
template <class Handler>
Ref<SceneObject> NearestWith(Ref<SceneObject> object) {
  while (object && EnabledComponents<Handler>(*object).empty()) object = object->Parent();
  return object;
}

template <class Handler>
void Send(const Ref<SceneObject>& object, void (Handler::*step)(PointerEvent&)) {
  if (!object || !object->ActiveInHierarchy()) return;
  for (const Ref<Handler>& handler : EnabledComponents<Handler>(*object)) {
    if (handler) CallGuarded([&] { (*handler.*step)(event); });
  }
}

// Moving from a button to its neighbour in one panel sends an exit to the first and an enter to
// the second; the panel is in both chains and hears nothing.
void Hover(Ref<SceneObject> object) {
  std::vector<Ref<SceneObject>> chain;
  for (; object; object = object->Parent()) chain.push_back(object);
  // The new chain is stored before any handler runs.
  const std::vector<Ref<SceneObject>> before = std::exchange(hovered, chain);
  for (const auto& left : before) {
    if (std::ranges::count(chain, left) == 0) Send(left, &IPointerHoverHandler::OnPointerExit);
  }
  for (const auto& entered : chain) {
    if (std::ranges::count(before, entered) == 0) {
      Send(entered, &IPointerHoverHandler::OnPointerEnter);
    }
  }
}

void BeginPress() {
  // The motion that led up to the press is no part of a drag. With no delta, Drag returns at once
  // in this frame.
  event.delta = {};
  event.pressPosition = event.position;
  event.pressHit = event.hit;
  // The three can be different objects: a press on a button in a scroll view can click the button
  // but drag the view.
  hold = {NearestWith<IPointerPressHandler>(event.hit.object),
          NearestWith<IPointerClickHandler>(event.hit.object),
          NearestWith<IDragHandler>(event.hit.object)};
  Send(hold.pressed, &IPointerPressHandler::OnPointerDown);
  Send(hold.dragged, &IDragHandler::OnPotentialDrag);
}

void BeginDrag() {
  hold.dragging = true;
  if (hold.clicked != hold.dragged) hold.clicked = {};
  // Emptying `pressed` keeps EndPress from sending a second OnPointerUp.
  if (hold.pressed != hold.dragged) {
    Send(std::exchange(hold.pressed, {}), &IPointerPressHandler::OnPointerUp);
  }
  Send(hold.dragged, &IDragHandler::OnBeginDrag);
}

void Drag() {
  if (!hold.dragged || event.delta == Vec2()) return;
  if (!hold.dragging) {
    // Measured from the press, not from the last frame: steps of 4 pixels in one direction give 4,
    // 8 and 12, so the third begins the drag.
    if (glm::distance(event.position, event.pressPosition) < kDragThresholdPixels) return;
    BeginDrag();
  }
  Send(hold.dragged, &IDragHandler::OnDrag);
}

void EndPress() {
  // Handlers run with the hold already emptied; the copy tells who is still owed an event.
  const Hold ended = std::exchange(hold, {});
  Send(ended.pressed, &IPointerPressHandler::OnPointerUp);
  // If neither side has a click handler, the two are equal but empty, and Send does nothing.
  if (ended.clicked == NearestWith<IPointerClickHandler>(event.hit.object)) {
    Send(ended.clicked, &IPointerClickHandler::OnPointerClick);
  }
  if (ended.dragging) Send(ended.dragged, &IDragHandler::OnEndDrag);
  // Cleared last, so that release handlers can still read it.
  event.pressHit = {};
}

RaycastHit ForemostHit() {
  const std::vector<RaycastHit> hits = GraphicRaycaster::RaycastAll(event);
  return hits.empty() ? RaycastHit() : hits.front();
}

}  // namespace

bool IsOverCanvas() { return event.hit.object || event.pressHit.object; }

void Step() {
  Input& input = TheHost().input;
  const Pointer* pointer = input.CurrentPointer();
  if (!pointer) return;
  const Press press = pointer->press;
  // A finger points at nothing while it is off the screen.
  const bool points = !input.touchscreen || press.down || press.releasedThisFrame;

  event.delta = pointer->position - std::exchange(event.position, pointer->position);
  event.scroll = input.mouse ? input.mouse->scroll : Vec2();
  // Needs the new position, since the raycast reads it from `event`.
  event.hit = points ? ForemostHit() : RaycastHit();
  Hover(event.hit.object);

  // A slow frame can hold both a release and a press, in either order.
  if (press.releasedThisFrame && press.down) EndPress();
  if (press.pressedThisFrame) BeginPress();
  Drag();
  // A tap within one frame has both flags set and `down` unset, so it begins above and ends here.
  if (press.releasedThisFrame && !press.down) EndPress();

  if (event.scroll != Vec2()) {
    Send(NearestWith<IScrollHandler>(event.hit.object), &IScrollHandler::OnScroll);
  }
}

}  // namespace Engine::PointerDispatch
