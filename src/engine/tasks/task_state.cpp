/*
 * Passes a task's outcome to its one awaiter, and links unfinished coroutines into a list that
 * shutdown can destroy. Finish names the coroutine to resume, which then collects the outcome
 * through ThrowUnlessSucceeded.
 */
#include "engine/tasks/task_state.h"

#include "engine/base/console.h"
#include "engine/base/error.h"

namespace Engine {
namespace {

// Per thread, since a task that completes at once may be made on any of them.
thread_local LiveTask* newest = nullptr;
// While this is set, Finish resumes nobody, even if a scope guard completes a task during the
// teardown.
thread_local bool destroyingAll = false;

}  // namespace

TaskState::~TaskState() {
  if (!failure_ || taken_) return;
  try {
    std::rethrow_exception(failure_);
  } catch (...) {
    if (const Error error = CaughtError(); error.Kind() != ErrorKind::Cancelled) {
      Console::Exception(error);
    }
  }
}

std::coroutine_handle<> TaskState::Finish() {
  done_ = true;
  if (!awaiter_ || destroyingAll) return std::noop_coroutine();
  return std::exchange(awaiter_, nullptr);
}

void TaskState::SetAwaiter(std::coroutine_handle<> awaiter) {
  if (awaiter_) throw Error(ErrorKind::InvalidOperation, "the task is awaited already");
  awaiter_ = awaiter;
}

void TaskState::ClearAwaiter(std::coroutine_handle<> awaiter) {
  // A second awaiter that SetAwaiter refused also ends up here; the comparison keeps it from
  // removing the first.
  if (awaiter_ == awaiter) awaiter_ = nullptr;
}

void TaskState::ThrowUnlessSucceeded() {
  if (!done_) throw Error(ErrorKind::InvalidOperation, "the task is not done yet");
  taken_ = true;
  if (failure_) std::rethrow_exception(failure_);
}

std::size_t LiveTask::Count() {
  std::size_t count = 0;
  for (const LiveTask* task = newest; task; task = task->older_) ++count;
  return count;
}

void LiveTask::DestroyAll() {
  // Each destroyed frame unlinks itself in ~LiveTask, which moves `newest` on until the list is
  // empty.
  destroyingAll = true;
  while (newest) newest->frame_.destroy();
  destroyingAll = false;
}

LiveTask::~LiveTask() {
  // Without a frame it was never enlisted and has no links to mend.
  if (!frame_) return;
  if (older_) older_->newer_ = newer_;
  (newer_ ? newer_->older_ : newest) = older_;
}

void LiveTask::Enlist(std::coroutine_handle<> frame) {
  frame_ = frame;
  older_ = std::exchange(newest, this);
  if (older_) older_->newer_ = this;
}

}  // namespace Engine
