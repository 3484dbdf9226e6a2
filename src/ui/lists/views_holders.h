#pragma once

#include <functional>
#include <memory>

#include "engine/base/console.h"
#include "engine/canvas/scroll/recycling_view.h"
#include "ui/view_object.h"

namespace Quarn::GameFramework {

/// An item's holder, with two members that belong to the hot-update code.
class ViewsHolder : public Engine::ItemHolder {
 public:
  /// Set when the holder is created.
  std::shared_ptr<GameFramework::ViewObject> ViewObject;
  int LoadId = 0;
};

class ScrollListItemViewsHolder : public ViewsHolder {};
class ScrollGridItemViewsHolder : public ViewsHolder {};

/// A recycling `View` that leaves the making and binding of its items to callbacks.
template <class View, class Holder>
class CallbackAdapter : public View {
 public:
  using Callback = std::function<void(Holder& holder)>;

  /// For a new holder, whose root is active.
  Callback OnCreateViewsHolder;
  /// Whenever a holder comes to show an item.
  Callback OnUpdateViewsHolder;

 protected:
  /// Calls a copy, so that a callback can replace itself.
  static void Call(const Callback& callback, Engine::ItemHolder& holder) {
    if (const Callback copy = callback) copy(static_cast<Holder&>(holder));
  }

 private:
  std::shared_ptr<Engine::ItemHolder> CreateHolder(int index) override {
    auto holder = std::make_shared<Holder>();
    this->Instantiate(*holder, index);
    Engine::CallGuarded([&] { Call(OnCreateViewsHolder, *holder); });
    return holder;
  }
};

}  // namespace Quarn::GameFramework
