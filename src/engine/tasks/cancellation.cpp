/*
 * Carries a stop request from a source to its tokens through one shared state. Cancel sets the
 * flag before it runs the callbacks, so a callback registered meanwhile runs at once, while
 * Dispose drops the waiting ones.
 */
#include "engine/tasks/cancellation.h"

#include <exception>
#include <utility>

#include "engine/base/error.h"

namespace Engine {

void CancellationToken::ThrowIfCancelled(std::source_location site) const {
  if (IsCancelled()) throw Error(ErrorKind::Cancelled, "the operation was cancelled", site);
}

void CancellationToken::Register(std::function<void()> callback) const {
  if (IsCancelled()) {
    callback();
  } else if (state_ && !state_->disposed) {
    state_->callbacks.push_back(std::move(callback));
  }
}

void CancellationSource::Cancel() {
  if (IsDisposed()) throw Error(ErrorKind::InvalidOperation, "the cancellation source is disposed");
  state_->cancelled = true;
  std::exception_ptr firstFailure;
  // Taking the list out first keeps the loop steady if a callback disposes the source, and leaves
  // a second Cancel nothing to run.
  for (auto callbacks = std::exchange(state_->callbacks, {}); !callbacks.empty();
       callbacks.pop_back()) {
    try {
      callbacks.back()();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void CancellationSource::Dispose() {
  state_->disposed = true;
  state_->callbacks.clear();
}

}  // namespace Engine
