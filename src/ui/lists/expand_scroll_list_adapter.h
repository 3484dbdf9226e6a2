#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/canvas/scroll/expand_animation.h"
#include "engine/canvas/scroll/recycling_list.h"
#include "ui/lists/views_holders.h"

namespace Quarn::GameFramework {

/// The base of the item models of an expanding list.
class ExpandScrollListAdapterCellData {
 public:
  /// The size of the unfolded item, as the hot-update code has measured it.
  float NewSize = 0;
  /// `NewSize` once the list has taken it over; -1 until then.
  float ExpandedSize = -1;
  /// From 0, folded, to 1.
  float ExpandedAmount = 0;
  /// Where the next `ExpandOrFold` takes it.
  bool Expanded = false;

  virtual ~ExpandScrollListAdapterCellData() = default;

  /// Whether `NewSize` is still to be taken over.
  bool HasPendingExpandedSizeChange() const { return pending_; }
  void SetHasPendingExpandedSizeChange(bool pending);

 protected:
  ExpandScrollListAdapterCellData() = default;

 private:
  bool pending_ = true;
};

/// A long list whose items unfold, one at a time. Unlike the other adapters it waits for its user
/// to call `Initialize`.
class ExpandScrollListAdapter
    : public CallbackAdapter<Engine::RecyclingList, ScrollListItemViewsHolder> {
 public:
  std::function<std::shared_ptr<ExpandScrollListAdapterCellData>(int index)> GetCellDataByIndex;

  /// Animates the holder's item to what its model's `Expanded` says. An item that is still on its
  /// way jumps to its end.
  void ExpandOrFold(const ScrollListItemViewsHolder& holder);

 private:
  void OnStart() override { params.cancelAnimationsOnResize = false; }
  void OnUpdate() override;

  void BindHolder(Engine::ItemHolder& holder) override;
  float MeasureItem(Engine::ItemHolder& holder) override;
  void CancelUserAnimations() override { animation_.reset(); }

  /// Never null.
  std::shared_ptr<ExpandScrollListAdapterCellData> ModelOf(int index) const;
  float CurrentSize(ExpandScrollListAdapterCellData& model) const;
  void Unfold(int index, float amount);

  std::optional<Engine::ExpandAnimation> animation_;
};

}  // namespace Quarn::GameFramework
