#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The machinery under `Task`. Only the task library and the frame loop use it directly.

namespace Engine {

/// The outcome of a task, shared by the side that produces it and the side that awaits it.
class TaskState {
 public:
  TaskState() = default;
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;
  /// Reports a failure that nobody has taken.
  ~TaskState();

  bool IsDone() const { return done_; }
  void SetFailure(std::exception_ptr failure) { failure_ = std::move(failure); }
  /// Marks the task done and answers the coroutine that is to go on now.
  std::coroutine_handle<> Finish();

  void SetAwaiter(std::coroutine_handle<> awaiter);
  void ClearAwaiter(std::coroutine_handle<> awaiter);

 protected:
  void ThrowUnlessSucceeded();

 private:
  std::exception_ptr failure_;
  std::coroutine_handle<> awaiter_;
  bool done_ = false;
  bool taken_ = false;
};

template <class T>
class TaskStateOf : public TaskState {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  void SetValue(Value value) { value_.emplace(std::move(value)); }

  T Take() {
    ThrowUnlessSucceeded();
    if constexpr (!std::is_void_v<T>) return std::move(*value_);
  }

 private:
  std::optional<Value> value_;
};

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskStateOf<T>> state) : state_(std::move(state)) {}
  TaskAwaiter(const TaskAwaiter&) = delete;
  TaskAwaiter& operator=(const TaskAwaiter&) = delete;
  ~TaskAwaiter() { state_->ClearAwaiter(awaiter_); }

  bool await_ready() const { return state_->IsDone(); }
  void await_suspend(std::coroutine_handle<> awaiter) { state_->SetAwaiter(awaiter_ = awaiter); }
  T await_resume() { return state_->Take(); }

 private:
  std::shared_ptr<TaskStateOf<T>> state_;
  std::coroutine_handle<> awaiter_;
};

/// A coroutine that has not ended yet. All of them are listed, so that shutdown can destroy them.
class LiveTask {
 public:
  static std::size_t Count();
  /// Destroys every one, the newest first: their scope guards run, and none is resumed.
  static void DestroyAll();

  LiveTask(const LiveTask&) = delete;
  LiveTask& operator=(const LiveTask&) = delete;

 protected:
  LiveTask() = default;
  ~LiveTask();

  void Enlist(std::coroutine_handle<> frame);
  void KeepAlive(std::shared_ptr<const void> object) { object_ = std::move(object); }

 private:
  std::coroutine_handle<> frame_;
  std::shared_ptr<const void> object_;
  LiveTask* older_ = nullptr;
  LiveTask* newer_ = nullptr;
};

template <class T>
class TaskPromiseBase : public LiveTask {
 public:
  /// Frees the finished coroutine, then hands over to its awaiter.
  struct Finisher : std::suspend_always {
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
      const std::shared_ptr<TaskState> state = std::move(frame.promise().state_);
      frame.destroy();
      return state->Finish();
    }
  };

  std::suspend_never initial_suspend() noexcept { return {}; }
  Finisher final_suspend() noexcept { return {}; }
  void unhandled_exception() { state_->SetFailure(std::current_exception()); }

 protected:
  std::shared_ptr<TaskStateOf<T>> state_ = std::make_shared<TaskStateOf<T>>();
};

template <class T>
class TaskPromiseOf : public TaskPromiseBase<T> {
 public:
  void return_value(T value) { this->state_->SetValue(std::move(value)); }
};

template <>
class TaskPromiseOf<void> : public TaskPromiseBase<void> {
 public:
  void return_void() {}
};

}  // namespace Engine
