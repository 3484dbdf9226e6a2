/*
 * Feeds JSON reports to the push code by two routes and checks what comes out. The fixture sends
 * them through a receiver component, and the static PushNotifications calls then show the result
 * as events, queued notifications and logged errors. The last test hands reports straight to a
 * pump of its own whose pending requests it has filled in, because the static requests end in
 * errors here and leave nothing to answer.
 */
#include "boot/sdk/push_notifications.h"

#include <thread>

#include "engine/base/format.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework::SDK;
using testing::ElementsAre;

class PushTest : public Testing::EngineTest {
 protected:
  void Report(const std::string& json) { receiver_->OnNativePushEvent(json); }

 private:
  Ref<PushNotificationReceiver> receiver_ =
      SceneObject::Create("Receiver")->AddComponent<PushNotificationReceiver>();
};

TEST_F(PushTest, RequestsAreUnsupportedAndForTheMainThreadOnly) {
  EXPECT_EQ(PushNotifications::RequestAuthorizationAsync().Result(),
            PushAuthorizationStatus::Unsupported);
  EXPECT_ERROR(PushNotifications::RegisterAsync().Forget(), NotSupported, "No push provider");
  EXPECT_ERROR(PushNotifications::SetBadgeCount(-1), OutOfRange, "count");
  EXPECT_ERROR(PushNotifications::SetBadgeCount(3), NotSupported, "unsupported");
  // The same -1 that is out of range on the main thread is an invalid operation here, so the
  // thread is checked before the value.
  std::jthread([] {
    EXPECT_ERROR(PushNotifications::SetBadgeCount(-1), InvalidOperation, "main thread");
  }).join();
}

TEST_F(PushTest, KeepsTheLast32NotificationsWhileNobodyListens) {
  // This sends 33 reports, 0 to 32, one more than the queue holds. Number 0 is dropped, which is
  // why the reading below starts at 1.
  for (int i = 0; i <= 32; ++i) {
    Report(Format(R"({{"type": "notification", "actionIdentifier": "{0}"}})", i));
  }
  std::vector<bool> opened;
  // The throwing listener is added first, so the second one hears of the notification just if the
  // failure is caught and logged for each listener by itself.
  PushNotifications::NotificationReceived().Add([](auto) { throw std::runtime_error("clumsy"); });
  PushNotifications::NotificationReceived().Add([&](auto got) { opened.push_back(got.Opened); });
  Report(R"({"type": "notification", "opened": true})");
  EXPECT_THAT(opened, ElementsAre(true));
  EXPECT_EQ(Logged("clumsy"), 1);

  // The report that had listeners is not queued as well: after 1 to 32 the queue is empty.
  for (int i = 1; i <= 32; ++i) {
    const PushNotification oldest = PushNotifications::TryDequeueNotification().value();
    EXPECT_EQ(oldest.ActionIdentifier, std::to_string(i));
    EXPECT_EQ(oldest.PayloadJson, "{}");
  }
  EXPECT_FALSE(PushNotifications::TryDequeueNotification());
}

TEST_F(PushTest, TokensAndFailuresRaiseTheirEventsAndNonsenseChangesNothing) {
  std::vector<std::string> raised;
  const auto record = [&](const std::string& value) { raised.push_back(value); };
  PushNotifications::DeviceTokenChanged().Add(record);
  PushNotifications::OperationFailed().Add(record);
  // The first "a" raises its event, the error without a text gets a default one, and the token
  // report without a token counts as a failure. The second "a" equals the token already known and
  // raises nothing, nor do the four reports after it.
  for (const char* json :
       {R"({"type": "token", "token": "a"})", R"({"type": "error"})", R"({"type": "token"})",
        R"({"type": "token", "token": "a"})", "", R"({"type": "other"})", "not json",
        R"({"type": "authorization", "status": 1e99})"}) {
    Report(json);
  }
  EXPECT_THAT(raised,
              ElementsAre("a", "Push operation failed.", "APNs returned an empty device token."));
  EXPECT_EQ(PushNotifications::LastError(), "");
  EXPECT_EQ(PushNotifications::AuthorizationStatus(), PushAuthorizationStatus::Unknown);
  EXPECT_EQ(Logged("FormatError"), 2);
}

TEST_F(PushTest, ReportsAnswerTheRequestsOfAProvider) {
  PushEventPump pump;
  const auto ask = [&](int id) {
    pump.statusRequests[id] = std::make_shared<CompletionSource<PushAuthorizationStatus>>();
    return pump.statusRequests[id]->GetTask();
  };
  auto granted = ask(1);
  auto failed = ask(2);
  // Request 1 is also the pending permission request. The error for request 2 must leave it in
  // place, and the answer to request 1 must clear it.
  pump.permissionRequest = pump.statusRequests[1];
  pump.registrationRequest = std::make_shared<CompletionSource<std::string>>();
  auto registration = pump.registrationRequest->GetTask();

  pump.OnNativeEvent(R"({"type": "error", "requestId": 2, "error": "busy"})");
  EXPECT_ERROR(failed.Result(), InvalidOperation, "busy");
  EXPECT_TRUE(pump.permissionRequest);
  pump.OnNativeEvent(R"({"type": "authorization", "requestId": 1, "status": 2})");
  EXPECT_EQ(granted.Result(), PushAuthorizationStatus::Authorized);
  EXPECT_FALSE(pump.permissionRequest);
  // A token report carries no request id and still completes the pending registration.
  pump.OnNativeEvent(R"({"type": "token", "token": "t"})");
  EXPECT_EQ(registration.Result(), "t");
}

}  // namespace
