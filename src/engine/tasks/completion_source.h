#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/tasks/task.h"

namespace Engine {

/// A result that is supplied by hand, and the tasks that wait for it. The first outcome counts,
/// and the waiting tasks go on inside the call that sets it.
template <class T = void>
class CompletionSource {
 public:
  using Value = typename TaskStateOf<T>::Value;

  bool IsDone() const { return value_ || failure_; }

  Task<T> GetTask() {
    auto state = std::make_shared<TaskStateOf<T>>();
    waiting_.push_back(state);
    if (IsDone()) Deliver();
    return Task<T>(std::move(state));
  }

  void SetResult(Value value = {}) {
    if (IsDone()) return;
    value_ = std::move(value);
    Deliver();
  }

  void SetError(const Error& error) {
    if (IsDone()) return;
    failure_ = std::make_exception_ptr(error);
    Deliver();
  }

 private:
  void Deliver() {
    const auto states = std::exchange(waiting_, {});
    for (const auto& state : states) {
      if (value_) state->SetValue(*value_);
      state->SetFailure(failure_);
    }
    // A task that goes on may destroy this source.
    for (const auto& state : states) state->Finish().resume();
  }

  std::optional<Value> value_;
  std::exception_ptr failure_;
  std::vector<std::shared_ptr<TaskStateOf<T>>> waiting_;
};

}  // namespace Engine
