/*
 * Plays furniture behaviour graphs in a staged scene and checks what a character does, and what
 * the log says when a run fails or is refused. Stage writes a graph that runs the given nodes in
 * sequence and spawns a chair, a doll and the mock that plays them. Play then starts the run,
 * steps of the frame loop advance it, and the tests read the doll's transform and views, the
 * agent's status and the log. A test may stage several times; `stage`, `mock` and `doll` then
 * refer to the newest scene.
 */
#include "playables/fur_playable_mock.h"

#include "engine/base/format.h"
#include "support/sim_build.h"

namespace r417::GameCore {
namespace {

using namespace Engine;

// The quotes belong to the value, since Stage pastes these ids into JSON as they are.
constexpr auto kStart = R"("258daa42874bc267fda0373faacdff42")";
constexpr auto kAnimate = R"("af0f2f726310ca68ec8ce3b5793ce724")";
constexpr auto kMove = R"("4a33b726c8afd4e0b7b77d149b939ec1")";
constexpr auto kSort = R"("cca9e8f921ecec3ac5d432bc077b659d")";
constexpr auto kEnd = R"("bd1251df7674c2e49eec8f1e506e531e")";
constexpr auto kBoundId = R"("FurEntityInsId": {"variable": "FurEntityInsId"})";

/// A node's id, and its fields beside the furniture's id.
using Node = std::pair<std::string, std::string>;

class Preview : public Testing::SimBuildTest {
 public:
  Preview() {
    // The skeleton that both views of the doll name. Its only animation lasts 0.5 seconds, which
    // the timings below rely on, and any other name is an error.
    WriteResource("Doll.json",
                  R"({"bones": [{"name": "root"}], "animations": {"nod": {"duration": 0.5}}})");
  }

  /// A chair with two slots for direction 1, the first of which runs `nodes` in sequence.
  void Stage(const std::vector<Node>& nodes) {
    std::string names;
    std::string records;
    for (int i = 0; const auto& [id, fields] : nodes) {
      const std::string name = '"' + std::to_string(i++) + '"';
      names += (names.empty() ? "" : ",") + name;
      // Each record begins with a comma because it follows the "all" node. Two nodes give the
      // names "0","1" and two records; an empty list gives a sequence without children.
      records += Format(R"(, {0}: {{"node": {1}, {2}, {3}}})", name, id, fields, kBoundId);
    }
    // A new name for each call, so that a test which stages repeatedly does not run the graph of
    // an earlier round.
    const std::string file = "Graph" + std::to_string(++graphs_);
    WriteResource(file, R"({"variables": {"FurEntityInsId": 0}, "root": "all", "nodes": {"all":
                            {"node": "sequence", "children": [)" +
                            names + "]}" + records + "}}");
    // The second character has no Root and the second slot no graph; the failure tests point at
    // these on purpose.
    stage = Spawn(R"({
      "components": [{"type": "FurPlayableMock", "TargetEntity": "Chair", "Characters": [{"Root": "Doll"}, {}]}],
      "children": [
        {"name": "Chair",
         "components": [
           {"type": "SBSEntity", "Parts": ["Part"]},
           {"type": "SBSFurPlayableInfo", "Slots": [
             {"Dir": 1, "BehaviorGraph": ")" +
                  file + R"(", "Seats": [{"TrEnd": "Seat"}],
              "ParentList": ["Anchor"], "MovePoints": ["Door"]},
             {"Dir": 1}]}],
         "children": [{"name": "Part", "components": [{"type": "SBSEntityPart"}]}, {"name": "Anchor"},
                      {"name": "Seat", "position": [0, 0.37]}, {"name": "Door", "position": [0, -2]}]},
        {"name": "Doll", "position": [1, 0], "children": [
          {"name": "Front", "components": [{"type": "MeshRenderer"}, {"type": "SkeletonAnimation", "skeleton": "Doll"}]},
          {"name": "Back", "components": [{"type": "MeshRenderer"}, {"type": "SkeletonAnimation", "skeleton": "Doll"}]}]}]})");
    mock = stage->GetComponent<FurPlayableMock>();
    doll = stage->Find("Doll");
  }

  // Call this only after a Play that was not refused: the staged scene has no BehaviorAgent until
  // then.
  NodeStatus Status() const { return stage->GetComponent<BehaviorAgent>()->Status(); }

  Ref<SceneObject> stage;
  Ref<FurPlayableMock> mock;
  Ref<SceneObject> doll;

 private:
  int graphs_ = 0;
};

TEST_F(Preview, ACharacterWalksToItsSeatTurnsAnimatesAndLeaves) {
  Stage(
      {{kStart, R"("InitialSortingOrder": 15)"},
       {kMove, R"("MoveToPosIndex": -1, "MoveSpeed": 0)"},
       {kAnimate,
        R"("AnimationName": "nod", "Front": false, "Flip": true, "LoopCountMin": 2, "LoopCountMax": 2)"},
       {kSort, R"("SortingOrder": 25)"},
       {kMove, R"("MoveToPosIndex": 0, "MoveSpeed": 4)"},
       {kEnd, R"("Args": "succeed")"}});
  mock->TargetEntity->RuntimeInit();
  mock->Play();
  Step();
  const SceneObject& back = *doll->Find("Back");
  EXPECT_EQ(doll->Parent()->name, "Anchor");
  EXPECT_EQ(back.GetComponent<MeshRenderer>()->sortingOrder, 15);

  // The doll starts at x = 1 and covers half a unit in half a second, so a MoveSpeed of 0 does not
  // mean standing still. The walk ends at the origin, although the seat object is 0.37 above it.
  StepSeconds(0.5);
  EXPECT_THAT(doll->GetTransform().Position(), IsNear(Vec3(0.5, 0, 0)));
  // 1.9 seconds in, the walk has taken 1 and the two loops of 0.5 would end at about 2, so the
  // animation must still be running.
  StepSeconds(1.4);
  EXPECT_THAT(doll->GetTransform().Position(), IsNear(Vec3()));
  EXPECT_TRUE(back.ActiveSelf() && !doll->Find("Front")->ActiveSelf());
  EXPECT_EQ(back.GetComponent<SkeletonAnimation>()->scaleX, -1);
  EXPECT_EQ(Logged("PlayCharAnim DONE"), 0);

  // By 2.6 seconds the loops are over, the sorting order is set and the 2 units to the door, at
  // speed 4, have taken another 0.5. The end node then drops the context of entity 100.
  StepSeconds(0.7);
  EXPECT_EQ(back.GetComponent<MeshRenderer>()->sortingOrder, 25);
  EXPECT_THAT(doll->GetTransform().Position(), IsNear(Vec3(0, -2, 0)));
  EXPECT_EQ(Logged("<color=green>O PlayEnd succeed</color> entity=100"), 1);
  EXPECT_FALSE(FurPlayableMock::TryGetContext(100));
}

TEST_F(Preview, StoppingHaltsTheWalkAndUndoesTheMirroring) {
  Stage({{kMove, R"("MoveToPosIndex": 0)"}});
  mock->Flip = true;
  mock->Play();
  StepSeconds(0.2);
  // Flip mirrors the chair by a negative x scale, which Stop has to turn back.
  EXPECT_EQ(mock->TargetEntity->GetTransform().LocalScale().x, -1);
  mock->Stop();
  const Vec3 place = doll->GetTransform().Position();
  StepSeconds(0.2);
  EXPECT_EQ(doll->GetTransform().Position(), place);
  EXPECT_EQ(mock->TargetEntity->GetTransform().LocalScale().x, 1);
}

TEST_F(Preview, AnAnimationTakesNoTimeUntilItsCharactersViewsAreFound) {
  // The animation comes before the start node that finds the views, so in the first run it has
  // nothing to play and succeeds at once.
  Stage({{kAnimate, R"("AnimationName": "nod")"}, {kStart, R"("CharIndex": 0)"}});
  mock->Play();
  Step(2);
  EXPECT_EQ(Status(), NodeStatus::Success);

  mock->Play();  // with the views that the first run's start node found
  // 0.4 seconds is within the 0.5 of the clip, so a sequence that still waits proves that the
  // animation now plays.
  StepSeconds(0.4);
  EXPECT_EQ(Status(), NodeStatus::Waiting);
}

TEST_F(Preview, ANodeThatCannotBePlayedFailsAndSaysWhy) {
  // The indices are just past their lists or name an entry without content: one parent allows only
  // index 0, two characters only 0 and 1. The entity is not initialised here, unlike in the first
  // test, where the same move to index -1 reaches the seat.
  const std::vector<std::pair<Node, std::string>> cases = {
      {{kStart, R"("InitialParentIndex": 1)"},
       "StartAction FAIL: invalid ParentIndex=1, ParentList.Count=1"},
      {{kSort, R"("CharIndex": 2)"}, "charIndex 2 out of range"},
      {{kSort, R"("CharIndex": 1)"}, "Characters[1] has no Root"},
      {{kMove, R"("MoveToPosIndex": 3)"}, "moveToPosIndex 3 out of range (MovePoints.Length=1)"},
      {{kMove, R"("MoveToPosIndex": -1)"}, "seatPos not found dir=1 charIndex=0 entity=100"},
      {{kAnimate, R"("AnimationName": "fly")"}, R"(has no animation "fly")"},
  };
  for (const auto& [node, message] : cases) {
    Stage({{kStart, R"("CharIndex": 0)"}, node});
    mock->Play();
    Step();
    EXPECT_EQ(Status(), NodeStatus::Failure) << message;
    EXPECT_EQ(Logged(message), 1) << message;
  }
}

TEST_F(Preview, ACancelledRunFailsItsMove) {
  Stage({{kMove, R"("MoveToPosIndex": 0)"}});
  mock->Play();
  Step();
  // Cancelling only marks the run; the move notices at its next tick, hence the Step that follows.
  FurPlayableMock::TryGetContext(100)->Cancel();
  Step();
  EXPECT_EQ(Status(), NodeStatus::Failure);
  EXPECT_EQ(Logged("<color=red>CharMove CANCELLED</color> entity=100 char#0"), 1);
}

TEST_F(Preview, RefusesToStartWithoutWhatItNeeds) {
  // The lambdas read `mock` and `doll` when they are called, so each one spoils the scene staged
  // for its own round.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { mock->TargetEntity = nullptr; }, "TargetEntity is null"},
      {[&] { mock->Characters.clear(); }, "No Characters assigned"},
      {[&] { mock->SlotIndex = 1; }, "BehaviorGraph is null on slot"},
      {[&] { mock->SlotIndex = 2; }, "SlotIndex 2 out of range (count=2)"},
      {[&] { mock->TargetEntity = doll->AddComponent<Zelt::SimBuildSystemV2::SBSEntity>(); },
       "has no SBSFurPlayableInfo"},
  };
  for (const auto& [spoil, message] : cases) {
    Stage({});
    // Has to come before spoil(), which may take the TargetEntity away.
    mock->TargetEntity->RuntimeInit();
    spoil();
    mock->Play();
    EXPECT_EQ(Logged(message), 1) << message;
    // A refused Play must stop before it gives the stage an agent.
    EXPECT_FALSE(stage->GetComponent<BehaviorAgent>()) << message;
  }
}

TEST(SeatOffsets, TurnWithTheEntity) {
  EXPECT_EQ(FurPlayableMock::TransformSeatGridPos({2, 1}, 1), Vec2i(2, 1));
  // Direction 2 is a quarter turn to the left, (x, y) to (-y, x), and direction 4 is three of
  // them, (x, y) to (y, -x).
  EXPECT_EQ(FurPlayableMock::TransformSeatGridPos({2, 1}, 2), Vec2i(-1, 2));
  EXPECT_EQ(FurPlayableMock::TransformSeatGridPos({2, 1}, 4), Vec2i(1, -2));
}

}  // namespace
}  // namespace r417::GameCore
