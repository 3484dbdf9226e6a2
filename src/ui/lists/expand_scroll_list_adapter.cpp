/*
 * Animates one item of a recycling list at a time between the default size and its own unfolded
 * size. ExpandOrFold starts the animation and OnUpdate writes its progress into the item's model;
 * sizes are worked out from the model, so they do not depend on which holder shows the item. A new
 * unfolded size stays pending until the item is next measured or resized.
 */
#include "ui/lists/expand_scroll_list_adapter.h"

#include <utility>

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr float kExpandSeconds = 0.1F;

}  // namespace

void ExpandScrollListAdapterCellData::SetHasPendingExpandedSizeChange(bool pending) {
  pending_ = pending;
  if (pending) ExpandedSize = -1;
}

ENGINE_REGISTER_TYPE(ExpandScrollListAdapter);

void ExpandScrollListAdapter::ExpandOrFold(const ScrollListItemViewsHolder& holder) {
  const int index = holder.index;  // finishing the other item may recycle the holder
  // An item toggled again at 0.4 on its way to 1 first jumps to 1, then folds from there to 0.
  if (const auto running = std::exchange(animation_, std::nullopt)) {
    Unfold(running->ItemIndex(), running->FinalAmount());
  }
  const auto model = ModelOf(index);
  animation_.emplace(index, model->ExpandedAmount, model->Expanded ? 1 : 0, kExpandSeconds,
                     params.useUnscaledTime ? Clock::Unscaled : Clock::Game);
}

void ExpandScrollListAdapter::OnUpdate() {
  RecyclingList::OnUpdate();
  if (!IsInitialized() || !animation_) return;
  const ExpandAnimation running = *animation_;
  // The copy still delivers the final amount after the animation is dropped.
  if (running.IsDone()) animation_.reset();
  Unfold(running.ItemIndex(), running.Amount());
}

void ExpandScrollListAdapter::BindHolder(ItemHolder& holder) {
  Call(OnUpdateViewsHolder, holder);
  const auto model = ModelOf(holder.index);
  // A folded item has the default size whatever `NewSize` says, so it needs no second pass.
  if (model->HasPendingExpandedSizeChange() && model->ExpandedAmount > 0) ScheduleSecondPass();
}

float ExpandScrollListAdapter::MeasureItem(ItemHolder& holder) {
  const auto model = ModelOf(holder.index);
  if (model->HasPendingExpandedSizeChange()) holder.root->SetSize(direction, CurrentSize(*model));
  return RecyclingList::MeasureItem(holder);
}

std::shared_ptr<ExpandScrollListAdapterCellData> ExpandScrollListAdapter::ModelOf(int index) const {
  auto model = GetCellDataByIndex ? GetCellDataByIndex(index) : nullptr;
  Require(model, "the item's model");
  return model;
}

float ExpandScrollListAdapter::CurrentSize(ExpandScrollListAdapterCellData& model) const {
  if (model.HasPendingExpandedSizeChange()) {
    model.ExpandedSize = model.NewSize;
    model.SetHasPendingExpandedSizeChange(false);
  }
  // With a default of 100 and an unfolded size of 300, an amount of 0.5 gives 200.
  return glm::mix(params.defaultItemSize, model.ExpandedSize, Clamp01(model.ExpandedAmount));
}

void ExpandScrollListAdapter::Unfold(int index, float amount) {
  const auto model = ModelOf(index);
  model->ExpandedAmount = amount;
  ChangeItemSize(index, CurrentSize(*model));
}

}  // namespace Quarn::GameFramework
