#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/base/console.h"
#include "engine/base/enum_names.h"
#include "engine/base/event.h"

namespace Quarn::GameFramework::SDK {

enum class PushAuthorizationStatus {
  Unsupported = -2,
  Unknown,
  NotDetermined,
  Denied,
  Authorized,
  Provisional,
  Ephemeral,
};
ENGINE_ENUM_NAMES(PushAuthorizationStatus, Unsupported, Unknown, NotDetermined, Denied, Authorized,
                  Provisional, Ephemeral);

struct PushNotification {
  std::string PayloadJson;
  /// The user opened the app through it.
  bool Opened = false;
  std::string ActionIdentifier;
};

/// Handlers that any thread may add and remove. They run on the main thread, in the order added,
/// and one that throws does not stop the next.
template <class Value>
class PushEvent {
 public:
  using Handler = std::function<void(const Value&)>;

  Engine::ListenerId Add(Handler handler) {
    const std::scoped_lock lock(mutex_);
    const Engine::ListenerId id{++lastId_};
    if (handler) handlers_.emplace(id, std::move(handler));
    return id;
  }

  void Remove(Engine::ListenerId id) {
    const std::scoped_lock lock(mutex_);
    handlers_.erase(id);
  }

 private:
  friend class PushEventPump;

  /// False when it has no handler.
  bool InvokeSafely(const Value& value) {
    std::unique_lock lock(mutex_);
    const auto handlers = handlers_;
    lock.unlock();
    for (const auto& [id, handler] : handlers) Engine::CallGuarded([&] { handler(value); });
    return !handlers.empty();
  }

  std::mutex mutex_;
  std::map<Engine::ListenerId, Handler> handlers_;
  std::uint64_t lastId_ = 0;
};

}  // namespace Quarn::GameFramework::SDK
