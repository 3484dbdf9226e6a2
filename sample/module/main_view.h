#pragma once

#include <concepts>
#include <string>
#include <type_traits>

#include "engine/tasks/task.h"
#include "ui/g_button.h"

namespace Sample {

/// What lies over the world: a title with the restart button, and a toolbar that grows upwards by a
/// row for every five buttons.
class MainView {
 public:
  using Button = Quarn::GameFramework::GButton;

  static Engine::Task<> Open();

  /// A caption has room for about five Chinese characters. `handler` takes no arguments; if it
  /// answers a task, the toolbar ignores clicks until that has ended.
  template <std::invocable Handler>
  static Engine::Ref<Button> AddButton(const std::string& caption, Handler handler) {
    const Engine::Ref<Button> button = NewButton(caption);
    button->SetClickFunc([handler](Engine::PointerEvent) mutable -> Engine::Task<> {
      if constexpr (std::is_void_v<std::invoke_result_t<Handler&>>) {
        co_return handler();
      } else {
        co_await handler();
      }
    });
    return button;
  }

 private:
  static Engine::Ref<Button> NewButton(const std::string& caption);
};

}  // namespace Sample
