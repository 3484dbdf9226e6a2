#pragma once

#include "engine/canvas/scroll/item_spans.h"
#include "engine/canvas/scroll/recycling_view.h"

namespace Engine {

struct ListParams {
  Ref<SceneObject> itemTemplate;
  /// Along the list; across it, items fill the content panel.
  float defaultItemSize = 100;
  float spacing = 0;
  /// For whatever animates items.
  bool useUnscaledTime = true;
  bool cancelAnimationsOnResize = true;

  static void Describe(Fields<ListParams>& fields);
};

/// A recycling view of one row or column, whose items can differ in size.
class RecyclingList : public RecyclingView {
 public:
  ListParams params;

  static void Describe(Fields<RecyclingList>& fields);

  float ItemSize(int index) const { return spans_.LengthOf(index) - params.spacing; }
  /// The item's start edge stays where it is, and a glide ends.
  void ChangeItemSize(int index, float size);
  /// Has the visible items measured before the next drawing. For a binding that changes how much
  /// room its item needs.
  void ScheduleSecondPass() { secondPassDue_ = true; }

 protected:
  /// The size of the holder's root once it is laid out.
  virtual float MeasureItem(ItemHolder& holder);

 private:
  Ref<SceneObject> ItemTemplate() const override { return params.itemTemplate; }
  void ResetSizes() override;
  double ContentLength() const override { return spans_.StartOf(ItemCount()) - params.spacing; }
  double StartOf(int index) const override { return spans_.StartOf(index); }
  IndexRange ItemsBetween(double from, double to) const override;
  void Place(const ItemHolder& holder) const override;

  void OnLateUpdate() override;
  void StoreSize(int index, float size);
  void RunSecondPass();

  /// Each with the spacing that follows it.
  ItemSpans spans_;
  bool secondPassDue_ = false;
};

}  // namespace Engine
