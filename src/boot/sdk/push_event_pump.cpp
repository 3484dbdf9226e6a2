/*
 * Parses each report into one flat record and hands it to the handler for its type. Status, token
 * and error text are stored before a request is answered or an event raised, so whoever is called
 * back reads the new values. A request is taken out of its slot before it is answered, which keeps
 * a second report from answering it again.
 */
#include "boot/sdk/push_event_pump.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/json.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework::SDK {
namespace {

using Engine::Json;

// Holds the members of every report type at once; those that a report lacks keep their defaults.
// `error` alone is optional, because a missing text is replaced by a standard one while an empty
// text is kept.
struct NativeEvent {
  std::string type;
  int requestId = 0;
  int status = 0;
  std::string token;
  std::optional<std::string> error;
  std::string operation;
  std::string payloadJson;
  bool opened = false;
  std::string actionIdentifier;
};

template <class T>
std::optional<T> Member(const Json& record, const char* name) {
  // For a JSON null, `find` gives `end()`, so such a record reads as one with no members. A member
  // of the wrong type throws in `get`, and the whole report is dropped.
  const auto found = record.find(name);
  if (found == record.end() || found->is_null()) return std::nullopt;
  return found->get<T>();
}

int IntMember(const Json& record, const char* name) {
  // Read as a double so that 2.0 is accepted as well as 2; a fraction is cut, 2.9 to 2. The range
  // is checked before the cast, because casting a double that does not fit an int is undefined.
  // 3000000000 therefore throws.
  const double number = Member<double>(record, name).value_or(0);
  if (std::abs(number) > std::numeric_limits<int>::max()) {
    throw Engine::Error(Engine::ErrorKind::Format, std::string(name) + " is out of range");
  }
  return static_cast<int>(number);
}

NativeEvent ParseEvent(const std::string& json) {
  // Blank text and a JSON null both give an event with an empty type, which is ignored without an
  // error. An array, a string or a number throws.
  if (Engine::Trim(json).empty()) return {};
  const Json record = Engine::ParseJson(json);
  if (!record.is_object() && !record.is_null()) {
    throw Engine::Error(Engine::ErrorKind::Format, "a push event must be a JSON object");
  }
  const auto text = [&](const char* name) {
    return Member<std::string>(record, name).value_or("");
  };
  return {.type = text("type"),
          .requestId = IntMember(record, "requestId"),
          .status = IntMember(record, "status"),
          .token = text("token"),
          .error = Member<std::string>(record, "error"),
          .operation = text("operation"),
          .payloadJson = text("payloadJson"),
          .opened = Member<bool>(record, "opened").value_or(false),
          .actionIdentifier = text("actionIdentifier")};
}

}  // namespace

void PushEventPump::OnNativeEvent(const std::string& json) {
  // Declared outside the guarded call: if parsing throws, the event keeps its empty type and no
  // branch below matches.
  NativeEvent event;
  Engine::CallGuarded([&] { event = ParseEvent(json); });
  if (event.type == "authorization") {
    // The number is taken as the enum's value: 2 is `Authorized`, and a missing status is 0,
    // `NotDetermined`.
    OnAuthorization(event.requestId, PushAuthorizationStatus{event.status});
  } else if (event.type == "token") {
    OnToken(event.token);
  } else if (event.type == "error") {
    Fail(event.operation, event.requestId, event.error);
  } else if (event.type == "notification") {
    OnNotification({.PayloadJson = event.payloadJson.empty() ? "{}" : event.payloadJson,
                    .Opened = event.opened,
                    .ActionIdentifier = event.actionIdentifier});
  }
}

void PushEventPump::Fail(const std::string& operation, int requestId,
                         const std::optional<std::string>& message) {
  lastError = message.value_or("Push operation failed.");
  const Engine::Error error(Engine::ErrorKind::InvalidOperation, lastError);
  // The registration has a slot of its own and is found by the operation's name, while status
  // requests are found by id. The slot is emptied first, so that a new registration entered in
  // response to the error is not wiped.
  if (operation == "register") {
    if (const auto request = std::exchange(registrationRequest, nullptr)) request->SetError(error);
  }
  if (const StatusRequest request = TakeStatusRequest(requestId)) request->SetError(error);
  // Raised even if no request was open, so listeners also hear of failures that nobody waits for.
  operationFailed.InvokeSafely(error.Message());
}

// Removes the request and returns it, or null for an unknown id. A permission request is held in
// two places, and both have to let go of it together.
PushEventPump::StatusRequest PushEventPump::TakeStatusRequest(int requestId) {
  const auto entry = statusRequests.extract(requestId);
  if (!entry) return nullptr;
  if (permissionRequest == entry.mapped()) permissionRequest.reset();
  return entry.mapped();
}

void PushEventPump::OnAuthorization(int requestId, PushAuthorizationStatus status) {
  // Stored whether or not the id matches a request, so an unasked report still updates the status.
  authorizationStatus = status;
  if (const StatusRequest request = TakeStatusRequest(requestId)) request->SetResult(status);
}

void PushEventPump::OnToken(const std::string& token) {
  if (token.empty()) {
    Fail("register", 0, "APNs returned an empty device token.");
    return;
  }
  // `exchange` returns the old token. When the same token arrives twice, the second report still
  // answers an open registration but raises no change event.
  const bool changed = std::exchange(deviceToken, token) != token;
  lastError.clear();
  if (const auto request = std::exchange(registrationRequest, nullptr)) request->SetResult(token);
  if (changed) deviceTokenChanged.InvokeSafely(token);
}

void PushEventPump::OnNotification(PushNotification notification) {
  // Counts as delivered once there is a handler, even if that handler throws. Notifications queued
  // here are not replayed to handlers added later; they have to be dequeued. With 32 waiting, the
  // next one pushes out the oldest.
  if (notificationReceived.InvokeSafely(notification)) return;
  if (pendingNotifications.size() >= kQueueLimit) pendingNotifications.pop_front();
  pendingNotifications.push_back(std::move(notification));
}

}  // namespace Quarn::GameFramework::SDK
