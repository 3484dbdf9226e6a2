/*
 * Checks how the controller plays its Animator's states and how long callers wait for them. Each
 * test starts from a fresh object with two layers: selection on layer 0, lock on layer 1. Waits
 * are read from the unscaled clock, so that the effect of a changed time scale shows.
 */
#include "ui/ui_state_controller.h"

#include "support/engine_test.h"

namespace Quarn::GameFramework {
namespace {

using namespace Engine;

class StateController : public Testing::EngineTest {
 public:
  Ref<SceneObject> object = Spawn(R"({"components": [
    {"type": "UIStateController"},
    {"type": "Animator", "controller": {"layers": [
      {"states": [{"name": "plain"}, {"name": "selected", "length": 0.5}],
       "transitions": [{"to": "selected", "parameter": "Selection"}]},
      {"states": [{"name": "free"}, {"name": "locked", "length": 1, "tracks": [
          {"field": "scale", "keys": [[0, 1], [1, 3]]}]}],
       "transitions": [{"to": "locked", "parameter": "Locked"}]}]}}]})");
  UIStateController& controller = *object->GetComponent<UIStateController>();
};

TEST_F(StateController, AnAwaitedChangeTakesItsStatesLengthInUnscaledTime) {
  Time::SetScale(0);
  Await(controller.SetSelectionAsync(true));
  // The selected state lasts 0.5 s; the frame in which its end is noticed adds 0.02.
  EXPECT_NEAR(Time::Now(Clock::Unscaled), 0.52, 1e-6);

  CancellationSource source;
  source.Cancel();
  EXPECT_ERROR(Await(controller.SetLockAsync(true, source.Token())), Cancelled, "");
}

TEST_F(StateController, PlayAsyncFollowsTheTimeScale) {
  Time::SetScale(0.5F);
  Await(controller.PlayAsync("locked", 1));
  // One second of locked at half speed takes 2 s, plus the same 0.02.
  EXPECT_NEAR(Time::Now(Clock::Unscaled), 2.02, 1e-6);
}

TEST_F(StateController, AnInstantChangeShowsTheLastFrameAFrameLater) {
  controller.SetLockInstant(true).Forget();
  Step();
  EXPECT_EQ(object->GetTransform().LocalScale(), Vec3(3));
}

TEST_F(StateController, EnablingWritesCompletionFromTheFlagAndKeepsTheRest) {
  controller.SetComplete(true);
  controller.SetCompleteStatus(UIStateCompleteStatus::Pending);
  controller.SetToState(UIStates::Open);
  // Switching off and on writes the completion parameter again from the flag, over Pending, while
  // the state stays 11.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(controller.Animator()->GetInteger(UIStateController::ParamCompleteStatusHash), 2);
  EXPECT_EQ(controller.CurrentState(), 11);
}

}  // namespace
}  // namespace Quarn::GameFramework
