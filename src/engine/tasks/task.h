#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/tasks/task_state.h"

namespace Engine {

/// A coroutine that starts at once and is resumed by the frame loop. When it ends, its one awaiter
/// goes on in the same frame. It runs to its end whether or not the `Task` is kept.
///
/// Take parameters by value: what a reference or a view points at may be gone after a wait. A
/// member coroutine keeps its object alive when that object is shared (components are).
template <class T = void>
class [[nodiscard]] Task {
 public:
  class promise_type;

  explicit Task(std::shared_ptr<TaskStateOf<T>> state) : state_(std::move(state)) {}
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;

  bool IsDone() const { return State().IsDone(); }
  /// The result of a task that is done; throws what it failed with.
  T Result() { return State().Take(); }
  /// Leaves the task to the loop, which logs a failure and ignores a cancellation.
  void Forget() && { state_.reset(); }

  TaskAwaiter<T> operator co_await() {
    State();
    return TaskAwaiter<T>(state_);
  }

 private:
  TaskStateOf<T>& State() const { return Require(state_, "the task"); }

  std::shared_ptr<TaskStateOf<T>> state_;
};

template <class T>
class Task<T>::promise_type : public TaskPromiseOf<T> {
 public:
  promise_type() = default;

  template <class Self, class... Args>
    requires requires(Self& self) { self.weak_from_this(); }
  explicit promise_type(Self& self, Args&...) {
    this->KeepAlive(self.weak_from_this().lock());
  }

  Task get_return_object() {
    this->Enlist(std::coroutine_handle<promise_type>::from_promise(*this));
    return Task(this->state_);
  }
};

Task<> CompletedTask();

template <class T>
Task<T> CompletedTask(T result) {
  co_return result;
}

/// Ends when all of `tasks` have ended, with the first failure among them if there is one.
Task<> WhenAll(std::vector<Task<>> tasks);

/// Awaits `task` and answers what it failed with. A `catch` block cannot await; this can be
/// followed by a wait.
template <class T>
Task<std::optional<Error>> FailureOf(Task<T> task) {
  try {
    co_await task;
  } catch (...) {
    co_return CaughtError();
  }
  co_return std::nullopt;
}

/// Runs a copy of `handler`, so that a coroutine lambda's captures last as long as its task even
/// when the handler is replaced meanwhile. Always call a coroutine lambda through this.
template <class Handler, class... Args>
std::invoke_result_t<Handler&, Args&...> RunHandler(Handler handler, Args... args) {
  co_return co_await handler(args...);
}

}  // namespace Engine
