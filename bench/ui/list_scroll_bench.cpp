/*
 * Times a frame of a scrolling list whose length varies while the distance scrolled does not,
 * which shows whether the cost depends on the item count. The screen is read from JSON, its list
 * clones a template child, and the callback writes each item's text. A full sweep runs before
 * timing.
 */
#include <benchmark/benchmark.h>

#include "engine/canvas/label.h"
#include "engine/content/asset_source.h"
#include "engine/host/frame_loop.h"
#include "engine/scene/template.h"
#include "ui/lists/scroll_adapters.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

// The adapter's itemTemplate must match the name of the child below.
constexpr const char* kScreen = R"({
  "components": [
    {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "ClipRect"},
    {"type": "RectTransform"},
    {"type": "ScrollListAdapter", "content": ".", "params": {"itemTemplate": "Item"}}],
  "children": [{
    "name": "Item",
    "components": [{"type": "RectTransform"}, {"type": "CanvasImage"}, {"type": "GButton"}],
    "children": [{"components": [{"type": "RectTransform"}, {"type": "Label", "wraps": false}]}]}]})";

/// One frame of scrolling to and fro over the twenty items in the middle of the list.
void ListScroll(benchmark::State& state) {
  constexpr int kPixelsPerFrame = 40;
  constexpr int kFramesPerSweep = 50;
  const auto count = static_cast<int>(state.range(0));
  const Ref<SceneObject> screen =
      Template::FromFile({"List.json", kScreen, BuiltInResources()})->Instantiate();
  const Ref<ScrollListAdapter> list = screen->GetComponent<ScrollListAdapter>();
  list->OnUpdateViewsHolder = [](ScrollListItemViewsHolder& holder) {
    holder.root->Owner().GetComponentInChildren<Label>()->SetText("Item " +
                                                                  std::to_string(holder.index));
  };
  list->ResetItems(count);
  // Of 100 items, this starts at item 40.
  list->ScrollTo(count / 2 - 10);
  const double start = list->Offset();

  int frame = 0;
  const auto scroll = [&] {
    // Runs from 50 down to 0 and back up, so the offset moves between start + 2000 and start with
    // no jump where the count wraps.
    const int along = std::abs(frame++ % (2 * kFramesPerSweep) - kFramesPerSweep);
    list->SetOffset(start + along * kPixelsPerFrame);
    FrameLoop::Step(0.016);
  };
  while (frame < 2 * kFramesPerSweep) scroll();
  for ([[maybe_unused]] auto iteration : state) scroll();

  // The one taken off is the template child itself.
  state.counters["live_items"] = screen->ChildCount() - 1;  // every clone, shown or spare
  FrameLoop::Shutdown();
}
BENCHMARK(ListScroll)->Arg(100)->Arg(100'000);

}  // namespace
