/*
 * Arranges items of differing sizes in one line, with their places kept in `spans_`. Sizes start
 * at the default and change through ChangeItemSize or a second pass, which measures the visible
 * items late in the frame. Both store the sizes first and then call Refresh, which places the
 * holders by them.
 */
#include "engine/canvas/scroll/recycling_list.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/layout/layout.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

/// Measuring can bring more items into view, which want measuring in turn.
constexpr int kMostPassesPerFrame = 32;

}  // namespace

void ListParams::Describe(Fields<ListParams>& fields) {
  fields.Add("itemTemplate", &ListParams::itemTemplate);
  fields.Add("defaultItemSize", &ListParams::defaultItemSize);
  fields.Add("spacing", &ListParams::spacing);
  fields.Add("useUnscaledTime", &ListParams::useUnscaledTime);
  fields.Add("cancelAnimationsOnResize", &ListParams::cancelAnimationsOnResize);
}

void RecyclingList::Describe(Fields<RecyclingList>& fields) {
  fields.Include<ScrollView>();
  fields.Add("params", &RecyclingList::params);
}

void RecyclingList::ChangeItemSize(int index, float size) {
  StoreSize(index, size);
  if (params.cancelAnimationsOnResize) CancelUserAnimations();
  StopMovement();
  Refresh();
}

float RecyclingList::MeasureItem(ItemHolder& holder) {
  // The layout must run first, or the size would be the one that Place gave the root.
  Layout::Rebuild(holder.root->Owner());
  return holder.root->Size()[direction];
}

void RecyclingList::ResetSizes() {
  spans_ = ItemSpans(ItemCount(), params.defaultItemSize + params.spacing);
}

RecyclingView::IndexRange RecyclingList::ItemsBetween(double from, double to) const {
  // The end is exclusive. Beyond the last item it is one more than the count, which ShowOffset
  // cuts.
  return {spans_.IndexAt(from), spans_.IndexAt(to) + 1};
}

void RecyclingList::Place(const ItemHolder& holder) const {
  const auto start = static_cast<float>(StartOf(holder.index) - Offset());
  holder.root->SetSpan(Across(direction), 0, content->Size()[Across(direction)]);
  holder.root->SetSpan(direction, start, ItemSize(holder.index));
}

void RecyclingList::OnLateUpdate() {
  // The flag is cleared before the pass, so a binding that sets it during the pass gets another
  // one. At the limit it stays set for the next frame.
  for (int pass = 0; pass < kMostPassesPerFrame && std::exchange(secondPassDue_, false); ++pass) {
    RunSecondPass();
  }
}

void RecyclingList::StoreSize(int index, float size) {
  // A negative size counts as 0. The spacing goes in here and comes off again in ItemSize.
  spans_.SetLength(index, std::max(0.0F, size) + params.spacing);
}

void RecyclingList::RunSecondPass() {
  // If an item starts at 450 with the offset at 500 and grows from 100 to 150, the offset becomes
  // 550. The item's end moves from 550 to 600 and so stays 50 into the view.
  double offset = Offset();
  for (const std::shared_ptr<ItemHolder>& holder : VisibleItems()) {
    const float before = ItemSize(holder->index);
    StoreSize(holder->index, MeasureItem(*holder));
    // An item that is coming in at the start grows out of sight, so that the others do not jump.
    if (StartOf(holder->index) < offset) offset += ItemSize(holder->index) - before;
  }
  SetOffset(offset);
  // Needed even if the offset is unchanged, because the sizes may not be.
  Refresh();
}

}  // namespace Engine
