/*
 * Shows a long row of items with few objects by reusing the holders that scroll out of sight.
 * ShowOffset asks the arrangement which items are in view, moves the other holders from `visible_`
 * to `spare_`, and places or binds the rest. Changes to count or places set a stale flag and go
 * through Refresh, so that they show even at the same offset. Nothing is shown before Initialize.
 */
#include "engine/canvas/scroll/recycling_view.h"

#include <algorithm>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/scene_object.h"

namespace Engine {

void RecyclingView::Initialize() {
  if (initialized_) return;
  Require(content, "the content panel");
  Require(ItemTemplate(), "the item template").SetActive(false);
  // Set before the reset, because ShowOffset does nothing without it. A count given earlier has
  // been kept and takes effect now.
  initialized_ = true;
  ResetItems(count_);
}

void RecyclingView::ResetItems(int count) {
  if (count < 0) throw Error(ErrorKind::OutOfRange, "an item count cannot be negative");
  CancelUserAnimations();
  count_ = count;
  bindingsStale_ = true;
  // Sizes are reset after the count is stored, as the arrangement reads it, and before Refresh
  // asks for places.
  ResetSizes();
  Refresh();
}

void RecyclingView::ScrollTo(int index) {
  if (index < 0 || index >= count_) ThrowOutOfRange(index, count_, std::source_location::current());
  StopMovement();
  SetOffset(StartOf(index));
}

std::vector<std::shared_ptr<ItemHolder>> RecyclingView::VisibleItems() const {
  std::vector<std::shared_ptr<ItemHolder>> holders;
  holders.reserve(visible_.size());
  for (const auto& [index, holder] : visible_) holders.push_back(holder);
  return holders;
}

std::shared_ptr<ItemHolder> RecyclingView::VisibleItem(int index) const {
  const auto found = visible_.find(index);
  return found == visible_.end() ? nullptr : found->second;
}

void RecyclingView::Instantiate(ItemHolder& holder, int index) {
  holder.root = ItemTemplate()->Clone(content->Owner(), true)->GetOrAddComponent<RectTransform>();
  holder.index = index;
}

void RecyclingView::Refresh() {
  stale_ = true;
  SetOffset(Offset());
}

void RecyclingView::ShowOffset() {
  // What an adapter changes while it binds is shown in the next frame.
  if (!initialized_ || showing_ || (!stale_ && shownOffset_ == Offset())) return;
  showing_ = true;
  // Clears the flag even if making a holder throws; otherwise the view would never update again.
  const ScopeGuard done([this] { showing_ = false; });
  // Cleared before any binding, so that a Refresh from within one leaves it set for later.
  stale_ = false;
  shownOffset_ = Offset();

  const IndexRange range = ItemsBetween(Offset(), Offset() + ViewLength());
  // An empty range recycles all holders, so each item in view is bound afresh. Recycling comes
  // before the loop, which can then reuse them.
  RecycleOutside(std::exchange(bindingsStale_, false) ? IndexRange() : range);
  // The count is read again at each step, since a binding can change it.
  for (int index = range.begin; index < std::min(range.end, count_); ++index) {
    if (const std::shared_ptr<ItemHolder> holder = VisibleItem(index)) {
      Place(*holder);
    } else {
      Show(index);
    }
  }
}

void RecyclingView::RecycleOutside(IndexRange range) {
  // Walks a copy, as the loop erases from `visible_`.
  for (const std::shared_ptr<ItemHolder>& holder : VisibleItems()) {
    if (holder->index >= range.begin && holder->index < range.end) continue;
    visible_.erase(holder->index);
    spare_.push_back(holder);
    holder->root->Owner().SetActive(false);
  }
}

void RecyclingView::Show(int index) {
  // A new holder is made only when none is spare, so their number follows the most items seen at
  // once.
  if (spare_.empty()) spare_.push_back(CreateHolder(index));
  if (index >= count_) {  // the adapter has dropped the item while it made the holder
    spare_.back()->root->Owner().SetActive(false);
    return;
  }
  ItemHolder& holder = *(visible_[index] = spare_.back());
  spare_.pop_back();
  holder.index = index;
  Place(holder);
  holder.root->Owner().SetActive(true);
  // Comes last, so that the binding finds its holder registered, placed and active.
  CallGuarded([&] { BindHolder(holder); });
}

}  // namespace Engine
