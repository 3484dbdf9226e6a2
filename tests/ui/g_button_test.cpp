/*
 * Drives buttons with simulated pointers and checks when their handlers run. A click holds the
 * lane of its button's `Level` until its handler's task ends, and other clicks on that lane are
 * refused meanwhile. The lanes, the whitelist and the sound and tutorial hooks are static state,
 * so they outlast a single button. The later tests put the same buttons under a whitelist
 * raycaster and into a dropdown.
 */
#include "ui/g_button.h"

#include "boot/services/scene_audio.h"
#include "boot/services/tutorial_bridge.h"
#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/canvas/scroll/scroll_view.h"
#include "engine/tasks/waits.h"
#include "support/canvas_test.h"
#include "ui/g_dropdown.h"
#include "ui/ui_state_controller.h"
#include "ui/whitelist_graphic_raycaster.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

// Gives the tutorial an id for the content of a scroll cell. The button finds it on an ancestor,
// since the test adds it to the canvas and not to the button.
class Cell : public Component, public ITutorialScrollCell {
 public:
  std::string id;

  std::string ContentId() const override { return id; }
};

class GButtonTest : public Testing::CanvasTest {
 public:
  /// A click on it adds its name to `clicks`, and then waits while `handlersWait`.
  Ref<GButton> Wire(const std::string& path) {
    Ref<GButton> button = Get<GButton>(path);
    // A coroutine copies its by-value parameters into its frame, but not the captures of its
    // lambda. `this` stays in the closure, which therefore has to live for as long as the handler
    // waits.
    button->SetClickFunc([this](PointerEvent event) -> Task<> {
      clicks += event.selectedObject->name;
      co_await WaitWhile([this] { return handlersWait; });
    });
    return button;
  }

  Ref<GButton> ShowOne() {
    Show({Button("A", {0, 0, 100, 100})});
    return Wire("Canvas/A");
  }

  // The click handler from `ShowOne` stays attached, so a test can also see whether a hold counts
  // as a click.
  Ref<GButton> ShowLongPressable() {
    Ref<GButton> button = ShowOne();
    button->SetLongPressFunc([this] { return ++repeats, CompletedTask(); });
    button->SetLongPressEndFunc([this] { return ++ends, CompletedTask(); });
    return button;
  }

  std::string clicks;
  bool handlersWait = false;
  int repeats = 0;
  int ends = 0;
};

// The second click on A meets A's own waiting handler, and B shares that lane, so both are
// refused. C is on lane 2 and runs, which makes "AC". The expected reason says that the Level1
// lane is held by Canvas/A.
TEST_F(GButtonTest, ARunningHandlerBlocksItsLaneOnly) {
  Show({Button("A", {0, 0, 100, 100}), Button("B", {100, 0, 100, 100}),
        Button("C", {200, 0, 100, 100}, 2)});
  for (const char* path : {"Canvas/A", "Canvas/B", "Canvas/C"}) Wire(path);
  handlersWait = true;
  for (const char* path : {"Canvas/A", "Canvas/A", "Canvas/B", "Canvas/C"}) Click(path);
  EXPECT_EQ(clicks, "AC");
  EXPECT_EQ(Logged("OnPointerClick Canvas/A"), 1);
  EXPECT_EQ(Logged("Btn B Locked By Canvas/A"), 1);
  EXPECT_EQ(Get<GButton>("Canvas/B")->GetClickBlockReason(), "Level1 并发道被 [Canvas/A] 占着");

  handlersWait = false;
  // The handler notices the changed flag only when the engine steps, and its lane is free after
  // that.
  Step();
  Click("Canvas/B");
  EXPECT_EQ(clicks, "ACB");
}

// `SuspendClickBusy` hands out the occupants and frees the lanes, so B can run while the opener
// still waits. `RestoreClickBusy` must then check each saved name: the opener may have ended
// meanwhile, or an unlock may have cancelled its claim while its handler still runs.
TEST_F(GButtonTest, ADisplacedClickThatHasEndedOrWasUnlockedNeverGetsItsLaneBack) {
  Show({Button("Opener", {0, 0, 100, 100}), Button("B", {100, 0, 100, 100})});
  Wire("Canvas/B");
  bool openerWaits = false;
  Get<GButton>("Canvas/Opener")->SetClickFunc([&](const PointerEvent& /*event*/) {
    return WaitWhile([&] { return openerWaits; });
  });
  // The first ending lets the opener's handler finish. The second leaves it waiting but drops all
  // claims, and clicks B again so that the lane has a new occupant.
  const std::vector<std::function<void()>> endings = {
      [&] { openerWaits = false; }, [&] { GButton::UnlockAllBusy(), Click("Canvas/B"); }};
  for (const auto& endOpener : endings) {
    openerWaits = handlersWait = true;
    Click("Canvas/Opener");
    const GButton::Lanes saved = GButton::SuspendClickBusy();
    Click("Canvas/B");
    endOpener();
    Step();
    handlersWait = false;
    // B has to finish before the restore. Otherwise B's own claim could be what keeps the opener
    // out, and the check would prove nothing.
    Step();
    GButton::RestoreClickBusy(saved);
    EXPECT_EQ(saved[0], "Canvas/Opener");
    EXPECT_EQ(GButton::ClickBusy()[0], "");
  }
}

TEST_F(GButtonTest, NeitherAFailedHandlerNorAStaleOccupantKeepsTheLane) {
  const auto button = ShowOne();
  // Plants an occupant that has no running handler. The next click has to notice this, log the
  // cleanup and take the lane.
  GButton::ClickBusy()[0] = "Gone";
  button->SetClickFunc([](PointerEvent /*event*/) -> Task<> {
    co_await NextFrame();
    throw Error(ErrorKind::General, "handler broke");
  });
  Click("Canvas/A");
  // One step starts no failure yet, as the handler first waits for the next frame. The error then
  // ends up in the log, and the lane is released as after a normal end.
  Step(2);
  EXPECT_EQ(Logged("Btn A 清理残留占用(占道者已不在运行): Gone"), 1);
  EXPECT_EQ(Logged("handler broke"), 1);
  EXPECT_EQ(button->GetClickBlockReason(), std::nullopt);

  // A level without a lane is logged and does not throw out of the click.
  button->Level = 11;
  Click("Canvas/A");
  EXPECT_EQ(Logged("Level 11 is not a click lane"), 1);
}

TEST_F(GButtonTest, IgnoresClicksThatAreTooFastTooSlowLockedOrOfTwoFingers) {
  host.SetPlatform(Platform::Android);
  const auto button = ShowOne();
  button->Cd = 0.5F;
  // Even the first click can be too fast: no other click came before it.
  Click("Canvas/A");
  EXPECT_EQ(button->GetClickBlockReason(), "点得太快(Cd=0.5s 没过)");

  PressAt({50, 50});
  // After 0.8 s the `Cd` of 0.5 s is over, so this click is refused for the length of its press.
  StepSeconds(0.8);
  Release();

  host.input.touchscreen->otherFingersDown = 1;
  Click("Canvas/A");
  host.input.touchscreen->otherFingersDown = 0;

  // The group sits on the canvas, so the button is blocked by an ancestor and not by a state of
  // its own.
  const auto group = Find("Canvas")->AddComponent<CanvasGroup>();
  group->interactable = false;
  Click("Canvas/A");
  EXPECT_THAT(button->GetClickBlockReason(), Optional(HasSubstr("按钮不可交互")));
  EXPECT_EQ(clicks, "");

  group->interactable = true;
  // The same click works once nothing stands in its way, so the refusals above were not due to the
  // setup.
  Click("Canvas/A");
  EXPECT_EQ(clicks, "A");
  button->ClearEvent();
  EXPECT_THAT(button->GetClickBlockReason(), Optional(HasSubstr("没挂 ClickFunc")));
}

TEST_F(GButtonTest, TellsTheTutorialAroundTheHandlerAndPlaysItsSound) {
  ShowOne();
  std::vector<std::string> told;
  SceneAudio::SfxOverride = [&](const std::string& name) { told.push_back(name); };
  TutorialBridge::Instance = std::make_shared<TutorialBridge>();
  // Both hooks are static and refer to the local `told`. The guard is declared after it and so
  // runs before it is destroyed, even if the test leaves early.
  const Engine::ScopeGuard unhook([] {
    SceneAudio::SfxOverride = nullptr;
    TutorialBridge::Instance = nullptr;
  });
  TutorialBridge::Instance->SendMessage = [&](const std::string& kind, const std::string& what) {
    told.push_back(kind + " " + what);
  };
  const auto cell = Find("Canvas")->AddComponent<Cell>();
  Click("Canvas/A");
  EXPECT_THAT(std::exchange(told, {}),
              ElementsAre("btn_click1", "BtnClick Canvas/A", "BtnClickDone Canvas/A"));

  cell->id = "sofa";
  // With the handler held open, the two "Done" messages must stay away until it ends.
  handlersWait = true;
  Click("Canvas/A");
  EXPECT_THAT(std::exchange(told, {}),
              ElementsAre("btn_click1", "BtnClick Canvas/A", "ScrollBtnClick sofa"));
  handlersWait = false;
  Step();
  EXPECT_THAT(told, ElementsAre("BtnClickDone Canvas/A", "ScrollBtnClickDone sofa"));
}

TEST_F(GButtonTest, ALongPressRepeatsUntilItsReleaseAndIsNoClick) {
  const auto button = ShowLongPressable();
  PressAt({50, 50});
  StepSeconds(0.76);
  EXPECT_EQ(repeats, 0);
  StepSeconds(0.2);
  GButton::SuspendClickBusy();  // as a popup does; it must not start a second run
  StepSeconds(0.3);
  // The count fits a first call at about 0.8 s and one every 0.1 s after it: 0.8, 0.9, 1.0, 1.1
  // and 1.2 make 5 within 1.26 s.
  EXPECT_EQ(repeats, 5);

  button->ForceLongPressEnd();
  StepSeconds(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_GT(repeats, 5) << "the press is still held, so another run has begun";

  Release();
  StepSeconds(0.2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(clicks, "");
  EXPECT_EQ(GButton::ClickBusy()[0], "");
}

// Both ways of losing the button must call the end handler exactly once and stop the repeats. The
// counters run on through both halves, hence (1, 1) and then (2, 2).
TEST_F(GButtonTest, DisablingOrDestroyingAHeldButtonReleasesIt) {
  const Ref<SceneObject> object = ShowLongPressable()->Owner();
  PressAt({50, 50});
  StepSeconds(0.84);
  EXPECT_THAT(object->GetTransform().LocalScale(), IsNear(Vec3(0.9F)));
  object->SetActive(false);
  // The pointer is still down when the button comes back, but the old press must not start a new
  // run.
  object->SetActive(true);
  StepSeconds(1);
  Release();
  StepSeconds(0.3);
  EXPECT_THAT(object->GetTransform().LocalScale(), IsNear(Vec3(1)));
  EXPECT_EQ(std::pair(repeats, ends), std::pair(1, 1));

  PressAt({50, 50});
  StepSeconds(0.84);
  object->Destroy();
  StepSeconds(1);
  EXPECT_EQ(std::pair(repeats, ends), std::pair(2, 2));
  EXPECT_EQ(GButton::ClickBusy()[0], "");
}

TEST_F(GButtonTest, TheWhitelistLetsOnlyItsPathsReactAndReportsOtherPressesOnce) {
  Show({Box("Back", {0, 0, 750, 1334}, {kImage})}, "Behind", "WhitelistGraphicRaycaster");
  Show({Button("Ok", {0, 0, 100, 100}), Button("Okay", {50, 0, 200, 100})}, "Canvas",
       "WhitelistGraphicRaycaster");
  Wire("Canvas/Ok");
  Wire("Canvas/Okay");
  int refused = 0;
  WhitelistGraphicRaycaster::OnHitNonWhitelist = [&] { ++refused; };
  const Engine::ScopeGuard unhook([] { WhitelistGraphicRaycaster::OnHitNonWhitelist = nullptr; });
  // "Canvas/Okay" begins with this path, so comparing prefixes would let it through as well.
  WhitelistGraphicRaycaster::Add("Canvas/Ok");

  MovePointer({200, 50});
  EXPECT_EQ(refused, 0);
  ClickAt({200, 50});
  // Ok covers x from 0 to 100 and Okay from 50 to 250, so both lie under 75.
  ClickAt({75, 50});  // through the other button, which lies over it
  EXPECT_EQ(clicks, "Ok");
  // Two canvases with a whitelist raycaster lie under the refused press, yet it is reported once.
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(Find("WhitelistRaycasterBlocker")->ActiveSelf());

  WhitelistGraphicRaycaster::Clear();
  WhitelistGraphicRaycaster::Add("");
  ClickAt({75, 50});
  EXPECT_EQ(clicks, "OkOkay");
}

TEST_F(GButtonTest, AWhitelistedItemDoesNotScrollItsList) {
  Show({Box("View", {0, 0, 200, 200}, {R"({"type": "ScrollView", "content": "Content"})"},
            {Box("Content", {0, 0, 200, 1000}, {}, {Button("A", {0, 800, 200, 200})})})},
       "Canvas", "WhitelistGraphicRaycaster");
  const std::string path = "Canvas/View/Content/A";
  Wire(path);
  WhitelistGraphicRaycaster::Add(path);
  WhitelistGraphicRaycaster::Clear();
  // Removing and adding again without a step between them must still leave the button guarded
  // against drags.
  WhitelistGraphicRaycaster::Add(path);  // the next step of a tutorial, in the same frame
  Step();
  Drag({100, 50}, {0, 20}, 3);
  Release();
  EXPECT_EQ(Get<ScrollView>("Canvas/View")->Offset(), 0);
  EXPECT_EQ(clicks, "A");

  WhitelistGraphicRaycaster::Clear();
  // `Drag` leaves the pointer down, so the offset is exactly 3 * 20 = 60, before any coasting.
  Drag({100, 50}, {0, 20}, 3);
  EXPECT_EQ(Get<ScrollView>("Canvas/View")->Offset(), 60);
  EXPECT_FALSE(Get<DragSwallower>(path));
}

TEST_F(GButtonTest, ADropdownOpensSelectsClosesAndReusesItsButtons) {
  const std::string option =
      Box("Option", {0, 0, 200, 50},
          {kImage, R"({"type": "GButton", "RelatedTexts": ["Caption"], "StateController": "."})",
           R"({"type": "Animator"})", R"({"type": "UIStateController"})"},
          {Box("Caption", {}, {kLabel})});
  Show({Box("Drop", {0, 0, 200, 400},
            {R"({"type": "GDropdown", "MainButton": "Main", "CloseButton": "Panel/Close",
                 "OptionsCanvasGroup": "Panel", "OptionsRoot": "Panel/Options"})"},
            {Button("Main", {0, 350, 200, 50}),
             Box("Panel", {0, 0, 200, 350}, {R"({"type": "CanvasGroup"})"},
                 {Button("Close", {0, 0, 200, 50}),
                  Box("Options", {0, 50, 200, 300},
                      {R"({"type": "GridLayout", "cellSize": [200, 50]})"}, {option})})})});
  const auto dropdown = Get<GDropdown>("Canvas/Drop");
  const auto caption = Get<Label>("Canvas/Drop/Main/Caption");
  const auto options = Find("Canvas/Drop/Panel/Options");
  std::vector<int> changes;
  dropdown->OnValueChanged.Add([&](int index) { changes.push_back(index); });

  dropdown->SetOptions({"x", "y", "z"}, 0);
  dropdown->SetOptions({"A", "B"}, 5);
  // The template and the three buttons of the first call. The shorter list reuses them and removes
  // none.
  EXPECT_EQ(options->ChildCount(), 4);
  EXPECT_EQ(caption->Text(), "");
  // The options area ends at y = 350 and its cells are 50 high, so B lies from 250 to 300. The
  // panel is still closed here, and the click must choose nothing.
  ClickAt({100, 275});
  EXPECT_EQ(dropdown->SelectedOption(), std::nullopt);

  Click("Canvas/Drop/Main");
  EXPECT_TRUE(dropdown->IsOpen());
  ClickAt({100, 275});
  EXPECT_EQ(caption->Text(), "B");
  EXPECT_FALSE(dropdown->IsOpen());
  std::vector<bool> highlights;
  for (const auto& state : options->GetComponentsInChildren<UIStateController>()) {
    highlights.push_back(state->Selected);
  }
  EXPECT_THAT(highlights, ElementsAre(false, true));

  for (const char* closer : {"Canvas/Drop/Main", "Canvas/Drop/Panel/Close"}) {
    Click("Canvas/Drop/Main");
    Click(closer);
    EXPECT_FALSE(dropdown->IsOpen()) << closer;
  }
  dropdown->SetSelectedIndex(-3, true);
  // Picking B reports 1, and -3 is brought to -1, which stands for no selection. Neither call of
  // `SetOptions` is reported.
  EXPECT_THAT(changes, ElementsAre(1, -1));
}

// Without `OptionsCanvasGroup` a click on the main button has nothing to open, and the list is
// kept inactive.
TEST_F(GButtonTest, ADropdownWithoutACanvasGroupStaysClosed) {
  Show({Box("Drop", {}, {R"({"type": "GDropdown", "MainButton": "Main", "OptionsRoot": "List"})"},
            {Button("Main", {0, 0, 200, 50}), Box("List", {}, {}, {Button("Option", {})})})});
  Click("Canvas/Drop/Main");
  EXPECT_FALSE(Get<GDropdown>("Canvas/Drop")->IsOpen());
  EXPECT_FALSE(Find("Canvas/Drop/List")->ActiveSelf());
}

}  // namespace
