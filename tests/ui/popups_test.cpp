/*
 * Drives the system popup, a popup over a scene object and the loading screen by clicks, frames
 * and simulated time. The fixture awaits the strings and the system popup before it fetches the
 * instance the tests share. A popup is opened, its task kept, the entrance passed and a button
 * clicked before the task's result is read. Objects are found by path, so renaming one in the
 * templates breaks the lookups.
 */
#include "boot/services/camera_mgr.h"
#include "boot/services/loc_string_mgr.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/canvas/slider.h"
#include "engine/render/camera.h"
#include "engine/tasks/waits.h"
#include "support/canvas_test.h"
#include "support/site.h"
#include "ui/g_button.h"
#include "ui/loading_popup.h"
#include "ui/sys_popup.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

/// Runs on the templates and strings that ship with the sample.
class PopupsTest : public Testing::CanvasTest {
 public:
  static constexpr const char* kConfirm = "SysPopup/Panel/Buttons/Confirm";
  static constexpr const char* kCancel = "SysPopup/Panel/Buttons/Cancel";
  static constexpr const char* kLayout = "LoadingPopup/Canvas/Loading_Big";

  PopupsTest() {
    host.appFolder = Testing::BuildFolder() / "sample/content/app";
    host.app = AppSettings::Load(host.appFolder);
    InitCameras();
    Await(LocStringMgr::Init());
    Await(SysPopup::Init());
    popup = SysPopup::Instance();
  }

  // Passes the entrance, during which clicks are dropped. It works at a time scale of 0 too, as
  // the entrance runs in unscaled time.
  void LetItEnter() { StepSeconds(0.3); }

  /// The title, the message and the buttons, as far as they show.
  static std::string Shown() {
    // Ends each text with a bar, so a missing or additional button changes the result. A closed
    // popup gives an empty string, as its labels are not active.
    std::string texts;
    for (const auto& label : Find("SysPopup")->GetComponentsInChildren<Label>()) {
      if (label->IsActiveAndEnabled()) texts += label->Text() + "|";
    }
    return texts;
  }

  static float Bar() { return Get<LoadingObject>(kLayout)->Slider->Value(); }

  std::shared_ptr<SysPopup> popup;
};

class NoteView : public PopupViewObject {
 public:
  void BindCrComponents() override {}
};

class NotePopup : public BasePopupOf<NoteView> {
 public:
  bool loaded = true;

  Ref<GButton> BtnBlock() const override {
    return ViewObject().Object->GetComponentInChildren<GButton>();
  }
  bool ClickBlockClose() const override { return true; }
  Task<> Preload() override {
    return WaitUntil([this] { return loaded; });
  }
};

TEST_F(PopupsTest, TakesItsAnswerOnlyAfterEnteringEvenWhileTimeStandsStill) {
  Time::SetScale(0);
  EXPECT_EQ(Shown(), "");
  auto answer = popup->OpenResUpdateErr();
  Step(3);
  Click(kConfirm);
  LetItEnter();
  EXPECT_FALSE(answer.IsDone());
  EXPECT_EQ(Shown(), "网络异常|资源更新失败，请检查网络后重试。|退出游戏|重试|");

  Click(kConfirm);
  EXPECT_EQ(answer.Result(), PopupResult::Confirm);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Logged("SysPopup Cloesd with Confirm"), 1);

  answer = popup->OpenNetErr();
  LetItEnter();
  Click(kCancel);
  EXPECT_EQ(answer.Result(), PopupResult::Cancel);
}

TEST_F(PopupsTest, AFailureOfContentOrStorageGetsItsOwnErrorAndAnyOtherTheNetworkOne) {
  const std::vector<std::pair<Error, std::string>> cases = {
      {{ErrorKind::Content, "Tree.png: bad image"},
       "资源错误|游戏资源有误，请稍后重试。|退出游戏|重试|"},
      {{ErrorKind::Storage, "cannot write a.zip: the storage has no room for it"},
       "存储空间不足|设备存储空间不足，请清理空间后重试。|退出游戏|重试|"},
      {{ErrorKind::WebRequest, "Failed to connect"},
       "网络异常|资源更新失败，请检查网络后重试。|退出游戏|重试|"},
      {{ErrorKind::Format, "the status is not JSON"},
       "网络异常|资源更新失败，请检查网络后重试。|退出游戏|重试|"},
  };
  for (const auto& [failure, shown] : cases) {
    auto answer = popup->OpenErrFor(failure);
    LetItEnter();
    EXPECT_EQ(Shown(), shown);
    // The log says which popup it was, and why.
    const std::string title = shown.substr(0, shown.find('|'));
    // The title is the text up to the first bar. The last two cases share a title but differ in
    // their summary, so each line is still logged once.
    EXPECT_EQ(Logged(Format("[SysPopup] shows \"{0}\" for {1}", title, failure.Summary())), 1);
    Click(kCancel);
    EXPECT_EQ(answer.Result(), PopupResult::Cancel);
  }
}

TEST_F(PopupsTest, ARefusedKindChangesNothing) {
  auto first = popup->OpenOptionalUpdate();
  LetItEnter();
  EXPECT_ERROR(popup->OpenNetErr().Result(), General, "SysPopup already open");
  EXPECT_EQ(Shown(), "更新提示|有新版本可用，是否前往更新？|稍后|去更新|");
  Click(kConfirm);
  EXPECT_EQ(first.Result(), PopupResult::Confirm);
}

TEST_F(PopupsTest, AReplacedCallerGetsCancelAndNeverTheLaterAnswer) {
  // Replaces the first popup before it has had a frame, after eight frames and after thirty.
  for (const int framesOpen : {0, 8, 30}) {
    auto replaced = popup->OpenNetErr();
    Step(framesOpen);
    auto update = popup->OpenForceUpdate("请更新");
    Step(8);
    // The newcomer has to enter afresh: eight frames in it takes no clicks, even if the old popup
    // already did.
    EXPECT_FALSE(Get<CanvasGroup>("SysPopup")->interactable) << framesOpen;
    LetItEnter();
    EXPECT_EQ(replaced.Result(), PopupResult::Cancel) << framesOpen;
    EXPECT_EQ(Shown(), "更新提示|请更新|去更新|");
    Click(kConfirm);
    EXPECT_TRUE(update.IsDone());
  }
}

TEST_F(PopupsTest, MaintenanceHasNoAnswerOrOnlyTheWayOut) {
  Await(popup->OpenMaintain());
  EXPECT_EQ(Shown(), "维护通知|服务器维护中,请稍后再试|");
  popup->CloseMaintain();
  EXPECT_EQ(Shown(), "");

  popup->OpenMaintainQuit("明天见").Forget();
  LetItEnter();
  EXPECT_EQ(Shown(), "维护通知|明天见|退出游戏|");
  EXPECT_FALSE(host.quitRequested);
  Click(kConfirm);
  EXPECT_TRUE(host.quitRequested);
}

TEST_F(PopupsTest, LendsTheOpenersLaneAndGivesItBackWhenCancelled) {
  Show({Button("Opener", {0, 0, 100, 100})});
  CancellationSource source;
  std::optional<Error> failure;
  Get<GButton>("Canvas/Opener")->SetClickFunc([&](PointerEvent /*event*/) -> Task<> {
    // The first opening ends by an answer, the second by its token. Never then keeps the handler
    // running, so that the lane it holds can still be seen.
    co_await popup->OpenNetErr();
    failure = co_await FailureOf(popup->OpenNetErr(source.Token()));
    co_await Never();
  });
  Click("Canvas/Opener");
  LetItEnter();
  // Entry 0 names the holder of that lane. It is empty while the opener awaits the popup, or the
  // lane would refuse the click on the popup's button.
  EXPECT_EQ(GButton::ClickBusy()[0], "");
  Click(kConfirm);
  LetItEnter();
  EXPECT_EQ(GButton::ClickBusy()[0], "");

  // Cancelling ends the wait but leaves the popup open, which the last line checks.
  source.Cancel();
  Step();
  EXPECT_EQ(failure.value().Kind(), ErrorKind::Cancelled);
  EXPECT_EQ(GButton::ClickBusy()[0], "Canvas/Opener");
  EXPECT_TRUE(popup->Opening());
}

TEST_F(PopupsTest, TheOpenerHoldsItsLaneAgainAfterAnAnswerOnThatLane) {
  Show({Button("Opener", {0, 0, 100, 100})});
  bool working = true;
  Get<GButton>("Canvas/Opener")->SetClickFunc([&](PointerEvent /*event*/) -> Task<> {
    co_await popup->OpenNetErr();
    co_await WaitWhile([&] { return working; });
  });
  Click("Canvas/Opener");
  LetItEnter();
  // This click uses the same lane. When it ends, the lane must be held by the opener, which is
  // still working, so the next click on the opener is refused and logged.
  Click(kConfirm);
  Click("Canvas/Opener");
  EXPECT_EQ(Logged("Btn Opener Locked By Canvas/Opener"), 1);
  EXPECT_FALSE(popup->Opening());

  working = false;
  Step();
  Click("Canvas/Opener");
  EXPECT_TRUE(popup->Opening());
}

TEST_F(PopupsTest, APopupOverASceneObjectPreloadsUnseenAndClosesByItsBackground) {
  Show({Box("TempInfoPopup", {0, 0, 200, 200}, {R"({"type": "CanvasGroup"})"},
            {Button("Block", {0, 0, 200, 200}),
             Box("Text", {}, {kLabel, R"({"type": "LocLabel", "I18nKey": "Retry"})"})})});
  const auto group = Get<CanvasGroup>("Canvas/TempInfoPopup");
  const auto note = Await(BasePopup::Create2<NotePopup>(group->GetTransform()));
  EXPECT_FALSE(group->Owner().ActiveSelf());

  // With the preload held back the object is already active but has an alpha of 0, so it can load
  // without being seen.
  note->loaded = false;
  auto first = note->Open();
  Step(3);
  EXPECT_TRUE(group->Owner().ActiveSelf());
  EXPECT_EQ(group->alpha, 0);
  note->loaded = true;
  Step();
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(Get<Label>("Canvas/TempInfoPopup/Text")->Text(), "重试");

  auto second = note->Open();  // allowed by its name
  ClickAt({100, 100});
  EXPECT_EQ(first.Result(), PopupResult::Cancel);
  EXPECT_EQ(second.Result(), PopupResult::Cancel);

  EXPECT_ERROR(Await(BasePopup::Create<NotePopup>("No/Such", true)), FileNotFound, "No/Such");
}

TEST_F(PopupsTest, TheLoadingScreenShowsOneLayoutAtATime) {
  EXPECT_FALSE(LoadingPopup::Exists());
  Await(LoadingPopup::Init());
  EXPECT_EQ(Get<Canvas>("LoadingPopup/Canvas")->worldCamera, CameraMgr::Instance()->CameraUI());
  LoadingPopup::SetValue(1, 0);
  EXPECT_ERROR(LoadingPopup::Show("other"), MissingKey, "other");

  LoadingPopup::Show("loading1");
  LoadingPopup::SetLabelText("3 MB", 0);
  LoadingPopup::SetLabelText("beyond", 1);
  LoadingPopup::Show("loading1");
  // While a layout is open even an unknown name raises no MissingKey; the two repeated calls leave
  // one log entry between them.
  LoadingPopup::Show("other");
  EXPECT_EQ(Logged("pre loading object not close"), 1);
  const auto layout = Get<LoadingObject>(kLayout);
  EXPECT_EQ(layout->LabelList[0]->Text(), "3 MB");

  LoadingPopup::Close();
  EXPECT_FALSE(Find(kLayout)->ActiveSelf());
  EXPECT_EQ(layout->LabelList[0]->Text(), "");

  const auto twin =
      Find(kLayout)->Clone(Find("LoadingPopup/Canvas"))->GetComponent<LoadingObject>();
  LoadingPopup::AddLoadingObject(twin);
  // The clone answers to the same layout name and takes the place of the original, which is
  // destroyed. Adding it again must not destroy the clone itself.
  LoadingPopup::AddLoadingObject(twin);
  Step();
  LoadingPopup::Show("loading1");
  EXPECT_FALSE(layout);
  EXPECT_TRUE(twin->Owner().ActiveSelf());
}

TEST_F(PopupsTest, TheBarTweensBothWaysLoopsPausesAndKeepsItsFloor) {
  Await(LoadingPopup::Init());
  LoadingPopup::Show("loading1");
  const auto barAfter = [&](double seconds) { return StepSeconds(seconds), Bar(); };
  LoadingPopup::SetValue(0.6F, 0.4F);
  EXPECT_NEAR(barAfter(0.2), 0.3, 0.01);
  LoadingPopup::Pause();
  EXPECT_NEAR(barAfter(1), 0.3, 0.01);
  LoadingPopup::Resume();
  // Resume runs the tween from its start: 0.1 of 0.4 s gives a quarter of 0.6, not 0.45.
  EXPECT_NEAR(barAfter(0.1), 0.15, 0.01);
  LoadingPopup::SetValue(0.1F, 0.1F);
  EXPECT_NEAR(barAfter(1), 0.1, 0.01);

  Time::SetScale(0);
  LoadingPopup::PlayFakeLoop(1);
  // One and a half rounds of one second leave the bar at 0.5, although scaled time stands still.
  EXPECT_NEAR(barAfter(1.5), 0.5, 0.03);
  Time::SetScale(1);
  LoadingPopup::StopFakeLoopAndFill();
  // Once the bar is filled a lower value does not pull it back; ResetValue does.
  LoadingPopup::SetValue(0.2F, 0.1F);
  EXPECT_EQ(barAfter(0.3), 1);
  LoadingPopup::ResetValue();
  EXPECT_EQ(Bar(), 0);
}

TEST_F(PopupsTest, TapsPlayPooledEffectsUnderThePointer) {
  Await(LoadingPopup::Init());
  const auto canvas = Find("LoadingPopup/Canvas");
  const int authored = canvas->ChildCount();
  Step();
  for (int tap = 0; tap < 3; ++tap) ClickAt({100, 200});
  EXPECT_EQ(canvas->ChildCount(), authored + 3);

  // After 1.1 s the effects are free again, so the press below reuses the first one and the child
  // count stays the same.
  StepSeconds(1.1);
  host.SetPlatform(Platform::Android);
  host.input.touchscreen->otherFingersDown = 1;
  // Ignored because another finger is down. Had it played, the press below would have taken the
  // second effect, which is checked to be inactive.
  ClickAt({1, 1});
  host.input.touchscreen->otherFingersDown = 0;
  PressAt({600, 900});
  EXPECT_EQ(canvas->ChildCount(), authored + 3);
  EXPECT_FALSE(canvas->Child(authored + 1).ActiveSelf());
  const Vec3 effect = canvas->Child(authored).GetTransform().Position();
  EXPECT_LT(
      glm::distance(CameraMgr::Instance()->CameraUI()->WorldToScreenPoint(effect), {600, 900}),
      0.1F);
}

}  // namespace
