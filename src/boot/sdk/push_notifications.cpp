/*
 * Puts a static interface over one `PushEventPump`. Reports enter through
 * `PushNotificationReceiver` and change the pump; the getters and events expose what it holds, and
 * `TryDequeueNotification` takes from its queue. The requests never reach the pump: they check the
 * thread, then answer or throw on the spot.
 */
#include "boot/sdk/push_notifications.h"

#include "engine/content/fields.h"
#include "engine/tasks/main_thread.h"

namespace Quarn::GameFramework::SDK {
namespace {

using Engine::Error;
using Engine::ErrorKind;

constexpr auto kUnsupported = "Push notifications are unsupported on this platform.";

// The one instance behind both classes. The references that the getters return point into it, so a
// held `DeviceToken` reference shows a later token.
PushEventPump pump;

// The pump's strings, queue and request map have no lock, unlike the handler lists in `PushEvent`.
// This check keeps the operations on one thread.
void EnsureMainThread() {
  if (!Engine::MainThread::IsCurrent()) {
    throw Error(ErrorKind::InvalidOperation, "Call push APIs on the Engine main thread.");
  }
}

}  // namespace

const std::string& PushNotifications::DeviceToken() { return pump.deviceToken; }

PushAuthorizationStatus PushNotifications::AuthorizationStatus() {
  return pump.authorizationStatus;
}

const std::string& PushNotifications::LastError() { return pump.lastError; }

int PushNotifications::PendingNotificationCount() {
  // The pump caps the queue at 32, so the narrowing cannot overflow.
  return static_cast<int>(pump.pendingNotifications.size());
}

PushEvent<std::string>& PushNotifications::DeviceTokenChanged() { return pump.deviceTokenChanged; }

PushEvent<PushNotification>& PushNotifications::NotificationReceived() {
  return pump.notificationReceived;
}

PushEvent<std::string>& PushNotifications::OperationFailed() { return pump.operationFailed; }

void PushNotifications::Initialize() { EnsureMainThread(); }

// Not a coroutine, so the wrong thread throws at the call and not through the task. The answer is
// fixed and leaves the pump's stored status alone.
Engine::Task<PushAuthorizationStatus> PushNotifications::GetAuthorizationStatusAsync(
    const Engine::CancellationToken& /*token*/) {
  EnsureMainThread();
  return Engine::CompletedTask(PushAuthorizationStatus::Unsupported);
}

Engine::Task<PushAuthorizationStatus> PushNotifications::RequestAuthorizationAsync(
    const Engine::CancellationToken& token) {
  return GetAuthorizationStatusAsync(token);
}

Engine::Task<std::string> PushNotifications::RegisterAsync(
    const Engine::CancellationToken& /*token*/) {
  EnsureMainThread();
  throw Error(ErrorKind::NotSupported, "No push provider is integrated on this platform.");
}

void PushNotifications::SetForegroundPresentation(bool /*enabled*/) { Initialize(); }

void PushNotifications::SetBadgeCount(int count) {
  EnsureMainThread();
  // Checked first so that a bad argument is told apart from a missing feature: -1 is out of range,
  // 0 is not supported.
  if (count < 0) throw Error(ErrorKind::OutOfRange, "count must not be negative");
  throw Error(ErrorKind::NotSupported, kUnsupported);
}

void PushNotifications::OpenSettings() {
  EnsureMainThread();
  throw Error(ErrorKind::NotSupported, kUnsupported);
}

std::optional<PushNotification> PushNotifications::TryDequeueNotification() {
  EnsureMainThread();
  if (pump.pendingNotifications.empty()) return std::nullopt;
  // Moved out before the pop, which destroys the queue's own element.
  PushNotification oldest = std::move(pump.pendingNotifications.front());
  pump.pendingNotifications.pop_front();
  return oldest;
}

// A malformed report does not throw back into the plug-in, since the pump guards its parsing.
void PushNotificationReceiver::OnNativePushEvent(const std::string& json) {
  pump.OnNativeEvent(json);
}
ENGINE_REGISTER_TYPE(PushNotificationReceiver);

}  // namespace Quarn::GameFramework::SDK
