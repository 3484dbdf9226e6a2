#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/canvas/scroll/scroll_view.h"

namespace Engine {

/// One clone of an item template, and the item that it shows for now.
class ItemHolder {
 public:
  virtual ~ItemHolder() = default;

  Ref<RectTransform> root;
  int index = -1;
};

/// A scroll view over many items, of which only the visible ones have objects. A subclass, the
/// adapter, makes the holders and binds them to its data. `content` is the parent of the clones and
/// covers the view; they move, and it stays.
class RecyclingView : public ScrollView, public IResizeListener {
 public:
  /// Hides the template and shows the items. Runs by itself when the component starts.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  int ItemCount() const { return count_; }
  /// Starts over with that many items at their default size, and binds the visible ones again.
  void ResetItems(int count);
  /// Brings the item to the start of the view, as far as the end of the content allows.
  void ScrollTo(int index);

  /// In the order of their items.
  std::vector<std::shared_ptr<ItemHolder>> VisibleItems() const;
  /// Null while the item is out of sight.
  std::shared_ptr<ItemHolder> VisibleItem(int index) const;

 protected:
  struct IndexRange {
    int begin = 0;
    int end = 0;
  };

  /// An active clone of the template for `holder`.
  void Instantiate(ItemHolder& holder, int index);
  /// Brings the holders up to date after the items' places have changed.
  void Refresh();

  /// Asked for whatever animates items, before those are replaced or moved under it.
  virtual void CancelUserAnimations() {}

 private:
  // What the adapter answers.
  virtual std::shared_ptr<ItemHolder> CreateHolder(int index) = 0;
  virtual void BindHolder(ItemHolder& holder) = 0;

  // What the arrangement answers.
  virtual Ref<SceneObject> ItemTemplate() const = 0;
  virtual void ResetSizes() {}
  virtual double StartOf(int index) const = 0;
  virtual IndexRange ItemsBetween(double from, double to) const = 0;
  virtual void Place(const ItemHolder& holder) const = 0;

  void OnStart() override { Initialize(); }
  void OnResized() override { stale_ = true; }
  void ShowOffset() override;

  void RecycleOutside(IndexRange range);
  void Show(int index);

  std::map<int, std::shared_ptr<ItemHolder>> visible_;
  std::vector<std::shared_ptr<ItemHolder>> spare_;
  int count_ = 0;
  double shownOffset_ = 0;
  bool initialized_ = false;
  bool stale_ = true;
  bool bindingsStale_ = false;
  bool showing_ = false;
};

}  // namespace Engine
