#pragma once

#include "engine/canvas/scroll/recycling_grid.h"
#include "engine/canvas/scroll/recycling_list.h"
#include "ui/lists/views_holders.h"

namespace Quarn::GameFramework {

/// A long list whose items the hot-update code fills.
class ScrollListAdapter : public CallbackAdapter<Engine::RecyclingList, ScrollListItemViewsHolder> {
 public:
  /// Runs right after `OnUpdateViewsHolder`.
  Callback OnUpdateViewsHolderTutorial;

 private:
  void BindHolder(Engine::ItemHolder& holder) override;
};

/// A long grid whose cells the hot-update code fills.
class ScrollGridAdapter : public CallbackAdapter<Engine::RecyclingGrid, ScrollGridItemViewsHolder> {
 public:
  /// Runs right after `OnUpdateViewsHolder`.
  Callback OnUpdateViewsHolderTutorial;

 private:
  void BindHolder(Engine::ItemHolder& holder) override;
};

/// Authored parameters, for the hot-update code to give to a grid adapter.
class ScrollGridParamsHolder : public Engine::Component {
 public:
  Engine::GridParams Params;

  static void Describe(Engine::Fields<ScrollGridParamsHolder>& fields);
};

}  // namespace Quarn::GameFramework
