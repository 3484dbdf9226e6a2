/*
 * Plays tweens, animator controllers and skeleton animations in simulated time and compares the
 * positions, colours and states they leave with values worked out by hand. The scenes are built in
 * code or from inline JSON, then Step or StepSeconds moves the clock before anything is read back.
 * Bad data is covered too: unknown states, bones and animations raise errors, while an unknown
 * field is only logged.
 */
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/tween.h"
#include "engine/content/asset_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

using TweenTest = Testing::EngineTest;

TEST_F(TweenTest, EasesToItsEndAndStopsWithItsTarget) {
  Transform& transform = SceneObject::Create("moved")->GetTransform();
  // The way from the origin is 5 long, so speed 10 takes 0.5 s. After 0.2 s the object is 0.4 of
  // the way, at (1.2, 1.6, 0), and at 0.5 s it must stand exactly on the end, hence the check
  // without a tolerance.
  const Tween move = Tweens::MoveAtSpeed(transform, {3, 4, 0}, 10);
  // Halfway through its second, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the scale has gone from 1
  // to 1 + 4 * 0.75 = 4.
  const Tween scale = Tweens::Scale(transform, Vec3(5), 1, {.ease = Ease::OutQuad});
  StepSeconds(0.2);
  EXPECT_THAT(transform.Position(), IsNear(Vec3(1.2, 1.6, 0)));
  StepSeconds(0.3);
  EXPECT_EQ(transform.Position(), Vec3(3, 4, 0));
  EXPECT_THAT(transform.LocalScale(), IsNear(Vec3(4)));
  EXPECT_FALSE(move.IsActive());

  // The scale tween has half a second left here, so only the loss of its target can end it this
  // soon.
  transform.Owner().Destroy();
  Step(2);
  EXPECT_FALSE(scale.IsActive());
}

TEST_F(TweenTest, LoopsPausesRestartsAndCanBeKilledByAnother) {
  const Ref<SceneObject> target = SceneObject::Create("target");
  float value = 0;
  // Scaled time stands still from here on, so the value can move only because its tween runs on
  // the unscaled clock.
  Time::SetScale(0);
  Tweens::Value(*target, 0, 10, 1, [&](float v) { value = v; },
                {.clock = Clock::Unscaled, .loops = true});
  // 1.2 s is 0.2 s into the second pass, which gives 2. The paused half second must add nothing to
  // that.
  StepSeconds(1.2);
  Tweens::Pause(*target);
  StepSeconds(0.5);
  EXPECT_NEAR(value, 2, 1e-3);
  // Restarting also ends the pause: 0.1 s from the beginning gives 1.
  Tweens::Restart(*target);
  StepSeconds(0.1);
  EXPECT_NEAR(value, 1, 1e-3);

  // The callback kills all tweens while they are being updated, itself and the later one included,
  // so the later callback must not run even in the same frame.
  Tweens::Value(*target, 0, 1, 1, [](float) { Tweens::KillAll(); });
  Tweens::Value(*target, 0, 1, 1, [](float) { ADD_FAILURE() << "ran after it was killed"; });
  Step(10);
  // The looping tween was made first and still gets one frame of 0.02 s, from 1 to 1.2. Had it
  // lived through all ten, it would be at 3.
  EXPECT_NEAR(value, 1.2, 1e-3);
}

using AnimatorTest = Testing::EngineTest;

TEST_F(AnimatorTest, LayersFollowTheirTransitionsAndDriveFields) {
  // In each key the time comes first and the field's values follow. The first layer moves the
  // child and the second fades it, each by its own transitions.
  const Ref<SceneObject> object =
      Spawn(R"({"children": [{"name": "Dot", "components": [{"type": "SpriteRenderer"}]}],
    "components": [{"type": "Animator", "controller": {"layers": [
      {"states": [{"name": "idle"}, {"name": "hop", "length": 0.2, "tracks": [
          {"target": "Dot", "field": "position", "keys": [[0, 0, 0], [0.2, 0, 4]]}]}],
       "transitions": [{"to": "hop", "trigger": "Go"}, {"from": "hop", "to": "idle", "afterEnd": true}]},
      {"states": [{"name": "solid"}, {"name": "faded", "tracks": [
          {"target": "Dot:SpriteRenderer", "field": "color", "keys": [[0, 1, 1, 1, 0.5]]}]}],
       "transitions": [{"to": "faded", "parameter": "Level", "equals": 2}]}]}}]})");
  Animator& animator = *object->GetComponent<Animator>();
  const SceneObject& dot = object->Child(0);

  animator.SetTrigger(Animator::Hash("Go"));
  // Level 1 does not meet "equals": 2, so the second layer stays in "solid" and alpha stays 1,
  // while the first is halfway through its hop at y = 2.
  animator.SetInteger(Animator::Hash("Level"), 1);
  StepSeconds(0.1);
  EXPECT_THAT(dot.GetTransform().Position(), IsNear(Vec3(0, 2, 0)));
  EXPECT_EQ(dot.GetComponent<SpriteRenderer>()->color.a, 1);

  animator.SetInteger(Animator::Hash("Level"), 2);
  StepSeconds(0.2);
  // The hop is over and "idle" has no tracks, so the child keeps the last key's position instead
  // of returning to 0.
  EXPECT_THAT(dot.GetTransform().Position(), IsNear(Vec3(0, 4, 0)));
  EXPECT_EQ(animator.CurrentState(0).hash, Animator::Hash("idle"));
  EXPECT_EQ(dot.GetComponent<SpriteRenderer>()->color.a, 0.5F);

  // Disabling puts the layers back in their first state, here from "faded" to "solid".
  animator.SetEnabled(false);
  EXPECT_EQ(animator.CurrentState(1).hash, Animator::Hash("solid"));
}

TEST_F(AnimatorTest, ReportsAStateOrAFieldThatIsNotThere) {
  EXPECT_ERROR(Spawn(R"({"components": [{"type": "Animator", "controller": {"layers": [
                          {"states": [{"name": "a"}], "transitions": [{"to": "b"}]}]}}]})"),
               Content, R"(controller: a transition names the unknown state "b")");
  Spawn(R"({"components": [{"type": "Animator", "controller": {"layers": [
             {"states": [{"length": 1, "tracks": [{"field": "alpha"}]}]}]}}]})");
  // The unknown field does not stop the spawn, and three frames log it once, not once each.
  Step(3);
  EXPECT_EQ(Logged(R"(cannot drive "alpha")"), 1);
}

using SkeletonTest = Testing::EngineTest;

TEST_F(SkeletonTest, TracksPoseTheBonesAndTheMeshFollows) {
  WriteDrawnSvg("Hand.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"/>)");
  // The hand is listed before its parent, so the order of bones in the file must not matter.
  WriteResource("Arm.json", R"({
    "bones": [{"name": "hand", "parent": "arm", "position": [1, 0], "image": "Hand.svg"}, {"name": "arm"}],
    "animations": {
      "spin": {"duration": 1, "bones": {"arm": {"rotation": {"keys": [[0, 0], [1, 180]]}}}},
      "reach": {"duration": 0.1, "bones": {"hand": {"position": {"keys": [[0, 0, 0], [0.1, 1, 0]]}}}}}})");
  const Ref<SceneObject> object = Spawn(
      R"({"components": [{"type": "SkeletonAnimation", "skeleton": "Arm", "animation": "spin"}]})");
  SkeletonAnimation& animation = *object->GetComponent<SkeletonAnimation>();

  EXPECT_EQ(animation.Play(1, "reach", false), 0.1F);
  StepSeconds(1.5);
  // At 1.5 s the looped spin is at 90 degrees. The finished reach holds its last key, which adds 1
  // to the hand's own x of 1, so the hand is 2 from the arm, straight up.
  EXPECT_THAT(animation.BonePosition("hand"), IsNear(Vec3(0, 2, 0)));

  animation.scaleX = -1;
  // This replaces the spin, so the arm is no longer turned and the hand lies at x = 2, which the
  // negative scale mirrors to -2.
  animation.Play(0, "reach", false);
  Step();
  const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
  EXPECT_THAT(renderer->WorldBounds().Center(), IsNear(Vec3(-2, 0, 0)));
  EXPECT_TRUE(renderer->GetMaterial()->MainTexture());
  EXPECT_ERROR(animation.Play(0, "fly", true), MissingKey, R"(Arm has no animation "fly")");
}

TEST_F(SkeletonTest, AFileWithAnUnknownBoneOrACycleIsRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"bones": [{"name": "a", "parent": "b"}]})", R"(Bad.json at bones[0]: unknown bone "b")"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1]: a bone needs a name of its own"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
       "bones[0]: its parents form a cycle"},
      {R"({"bones": [], "animations": {"run": {"bones": {"leg": {}}}}})",
       R"(animations.run.bones: unknown bone "leg")"},
  };
  for (const auto& [json, expected] : cases) {
    EXPECT_ERROR(Skeleton::FromFile({"Bad.json", json, BuiltInResources()}), Content, expected);
  }
}

}  // namespace
}  // namespace Engine
