#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <vector>

namespace Engine {

/// Tells a flow that it should stop. The default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancelled() const { return state_ && state_->cancelled; }
  void ThrowIfCancelled(std::source_location site = std::source_location::current()) const;
  /// Runs `callback` when the token is cancelled, at once if it is already.
  void Register(std::function<void()> callback) const;

 private:
  friend class CancellationSource;

  struct State {
    std::vector<std::function<void()>> callbacks;
    bool cancelled = false;
    bool disposed = false;
  };

  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

/// Cancels the tokens that it hands out.
class CancellationSource {
 public:
  CancellationSource() = default;
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;
  ~CancellationSource() { Dispose(); }

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancelled() const { return state_->cancelled; }
  bool IsDisposed() const { return state_->disposed; }

  /// Runs every callback, the latest first, and then throws the first failure among them. Waits
  /// notice at their next check. Cancelling a disposed source is an error.
  void Cancel();
  /// Drops the callbacks; the tokens stay as they are for good.
  void Dispose();

 private:
  std::shared_ptr<CancellationToken::State> state_ = std::make_shared<CancellationToken::State>();
};

}  // namespace Engine
