#include "engine/base/format.h"
#include "engine/behavior/behavior_agent.h"
#include "engine/content/asset_source.h"
#include "engine/scene/template.h"
#include "playables/behavior_bridge.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"
#include "support/sim_build.h"

namespace r417::GameCore {
namespace {

using namespace Engine;
using testing::ElementsAre;

class GraphNodes : public Testing::SimBuildTest {
 public:
  // These ids carry no quotes of their own; Start adds them.
  static constexpr auto kStart = "258daa42874bc267fda0373faacdff42";
  static constexpr auto kCharAnimation = "af0f2f726310ca68ec8ce3b5793ce724";
  static constexpr auto kFurAnimation = "9f3b7c2a1e4d48a6b5c0d9e8f7a61b23";
  static constexpr auto kMove = "4a33b726c8afd4e0b7b77d149b939ec1";
  static constexpr auto kFollowBone = "49d014f9793041bc9f098dd929455188";
  static constexpr auto kAction = "a1b2c3d4-5678-90ab-cdef-1234567890ab";
  static constexpr auto kSelector = "4501e685440eaaad08f8b0246b4f4936";

  /// Runs the first tick of a graph whose root is the node `id`. `fields` begins with a comma.
  NodeStatus Start(const std::string& id, const std::string& fields = "") {
    // The extra node is written only when the fields mention it as a child, so the other graphs
    // hold nothing but their root.
    const std::string pause = fields.find("pause") == std::string::npos
                                  ? ""
                                  : R"(, "pause": {"node": "fe2e65cb270730cc10ebe4080e0b442e"})";
    const std::string json =
        R"({"variables": {"Id": 7, "Plan": {"enum": "CharBehaviorActionType", "value": "MoveToIP"}},
            "root": "it", "nodes": {"it": {"node": ")" +
        id + '"' + fields + "}" + pause + "}}";
    agent.SetGraph(
        BehaviorGraph(BehaviorGraphAsset::FromFile({"Graph.json", json, BuiltInResources()})));
    // The agent is reused for each graph of a test, so the new one has to be set before the
    // restart that runs it from its root.
    agent.Restart();
    return Tick();
  }

  NodeStatus Tick() {
    Step();
    return agent.Status();
  }

  BehaviorAgent& agent = *SceneObject::Create("agent")->AddComponent<BehaviorAgent>();
  BehaviorBridge& bridge = BehaviorBridge::Instance();
  std::vector<std::string> calls;
};

TEST_F(GraphNodes, UnboundFacingFlagsDifferBetweenTheStartAndTheAnimation) {
  bridge.SetFurPlayableStartActionHandler([&](auto& args) {
    calls.push_back(EnumName(args.InitialTurnFlag));
    return NodeStatus::Success;
  });
  bridge.SetFurPlayablePlayCharAnimationActionStartHandler([&](auto& args) {
    calls.push_back(Format("{0} {1}-{2}", args.TurnFlag, args.LoopCountMin, args.LoopCountMax));
    return NodeStatus::Success;
  });
  Start(kStart);
  Start(kStart, R"(, "InitialLeft": true)");
  Start(kCharAnimation);
  Start(kCharAnimation, R"(, "Flip": true)");
  // Without any flag the start node faces back and the animation node front, both to the right;
  // "InitialLeft" and "Flip" change only the side. Loop counts left out arrive as 1 and 0, with
  // the minimum above the maximum, so a handler must cope with that.
  EXPECT_THAT(calls, ElementsAre("BackR", "BackL", "FrontR 1-0", "FrontL 1-0"));
}

TEST_F(GraphNodes, AnUpdateHandlerCanKeepItsStateInTheRecord) {
  bridge.SetFurPlayablePlayFurAnimationActionStartHandler([](auto& args) {
    // The record is passed by reference and lives as long as the node runs. LoopCount is 1 when
    // left out: the start makes it 2, the first update 1, which is still running, and the second
    // 0, which is success. A copy in either handler would lose the count.
    args.LoopCount += 1;
    return NodeStatus::Running;
  });
  bridge.SetFurPlayablePlayFurAnimationActionUpdateHandler(
      [](auto& args) { return --args.LoopCount > 0 ? NodeStatus::Running : NodeStatus::Success; });
  Start(kFurAnimation);
  EXPECT_EQ(Tick(), NodeStatus::Running);
  EXPECT_EQ(Tick(), NodeStatus::Success);
}

TEST_F(GraphNodes, AMoveReadsItsVariablesAgainAtEachUpdate) {
  bridge.SetFurPlayableCharMoveActionStartHandler([&](int id, int who, int point, float speed) {
    calls.push_back(Format("{0} {1} {2} {3}", id, who, point, speed));
    return NodeStatus::Running;
  });
  bridge.SetFurPlayableCharMoveActionUpdateHandler([&](int id, int who) {
    calls.push_back(Format("{0} {1}", id, who));
    return NodeStatus::Failure;
  });
  Start(
      kMove,
      R"(, "FurEntityInsId": {"variable": "Id"}, "CharIndex": {"variable": "Plan"}, "MoveToPosIndex": -1, "MoveSpeed": 1.5)");
  // Changed between the start and the first update. The update must get 8, not the 7 that the
  // start saw. "Plan" holds an enum value, which reaches the integer field as its number, 2.
  agent.SetVariable("Id", 8);
  EXPECT_EQ(Tick(), NodeStatus::Failure);
  EXPECT_THAT(calls, ElementsAre("7 2 -1 1.5", "8 2"));
}

TEST_F(GraphNodes, FurnitureOfOneTemplateKeepsItsOwnIdAndNodeState) {
  // Both chairs play this one graph file. Its variable is 0 here and no line of the test sets it,
  // so the 11 and 12 in the calls come from the entities.
  WriteResource("Rock.json", R"({"variables": {"FurEntityInsId": 0}, "root": "it", "nodes": {"it":
    {"node": "9f3b7c2a1e4d48a6b5c0d9e8f7a61b23", "FurEntityInsId": {"variable": "FurEntityInsId"}, "LoopCount": 3}}})");
  WriteResource("Chair.json", R"({"components": [
    {"type": "SBSEntity", "Parts": ["."]}, {"type": "SBSEntityPart"}, {"type": "BehaviorAgent"},
    {"type": "SBSFurPlayableInfo", "Slots": [{"Dir": 1, "BehaviorGraph": "Rock"}]}]})");
  bridge.SetFurPlayablePlayFurAnimationActionStartHandler(
      [](auto&) { return NodeStatus::Running; });
  bridge.SetFurPlayablePlayFurAnimationActionUpdateHandler([&](auto& args) {
    calls.push_back(Format("{0}: {1} left", args.FurEntityInsId, --args.LoopCount));
    return args.LoopCount > 0 ? NodeStatus::Running : NodeStatus::Success;
  });

  const auto source = BuiltInResources().Load<Template>("Chair");
  const std::vector chairs = {source->Instantiate(), source->Instantiate()};
  for (int id = 11; const Ref<SceneObject>& chair : chairs) {
    const auto entity = chair->GetComponent<Zelt::SimBuildSystemV2::SBSEntity>();
    // The id has to be in place before RuntimeInit.
    entity->EntityInsId = id++;
    entity->RuntimeInit();
  }
  for (const Ref<SceneObject>& chair : chairs) {
    const auto own = chair->GetComponent<BehaviorAgent>();
    own->SetGraph(chair->GetComponent<SBSFurPlayableInfo>()->Slots[0].BehaviorGraph);
    own->Restart();
    // A start and its first update take one tick each. The first chair goes on while the second is
    // stepped, so the ticks give: 11 starts; 11 has 2 left; 11 has 1 left and 12 starts; 11 has 0
    // left and 12 has 2. Shared node state would make the second chair go on from the count of the
    // first.
    Step(2);
  }
  EXPECT_THAT(calls, ElementsAre("11: 2 left", "11: 1 left", "11: 0 left", "12: 2 left"));
}

TEST_F(GraphNodes, ACharactersActionRunsUntilItsHandlerSaysOtherwise) {
  bridge.SetCharActionStartHandler([](int, const std::string&) { return NodeStatus::Running; });
  bridge.SetCharActionGetStatusHandler(
      [](int id) { return id == 3 ? NodeStatus::Success : NodeStatus::Failure; });
  EXPECT_EQ(Start(kAction, R"(, "CharId": 3, "ActionName": "Wander")"), NodeStatus::Running);
  // The start handler runs only in the first tick; from then on the status handler is asked, and
  // it answers success for character 3.
  EXPECT_EQ(Tick(), NodeStatus::Success);
  EXPECT_EQ(Logged("[NpcBehaviorAction]</color> OnStart: NpcId=3, ActionName='Wander'"), 1);
  EXPECT_EQ(Logged("[CharBehaviorAction]</color> 3 OnStart Result: Running"), 1);
}

TEST_F(GraphNodes, TheSelectorWaitsForTheChildThatItsHandlerPicks) {
  // Without children the node succeeds before it needs a handler, as none is set yet.
  EXPECT_EQ(Start(kSelector, R"(, "CharId": 0)"), NodeStatus::Success);
  EXPECT_EQ(Logged("No children, returning Success"), 1);

  bridge.SetCharActionSelectHandler([](int id) { return id; });
  // The handler returns the id as the index. Index 1 is one past the only child, so nothing is
  // left to run and the node succeeds at once; index 0 runs the pause, and the selector waits with
  // it.
  EXPECT_EQ(Start(kSelector, R"(, "CharId": 1, "children": ["pause"])"), NodeStatus::Success);
  EXPECT_EQ(Start(kSelector, R"(, "CharId": 0, "children": ["pause"])"), NodeStatus::Waiting);
  EXPECT_EQ(Tick(), NodeStatus::Success);
}

TEST_F(GraphNodes, WhatTheGameplayCodeLeftOutFailsTheNodeWithAnError) {
  bridge.SetCharActionSelectHandler([](int) { return -1; });
  // A selector without children would succeed, but a missing CharId is found first and fails it.
  // An index of -1 is an error, unlike the index just past the last child.
  for (const auto& [id, fields, error] :
       {std::tuple{kFollowBone, "", "call SetFurPlayableCharFollowBoneActionStartHandler"},
        {kAction, R"(, "CharId": 1)", "ActionName is missing"},
        {kSelector, "", "CharId is missing"},
        {kSelector, R"(, "CharId": 1, "children": ["pause"])", "index -1 is outside"}}) {
    EXPECT_EQ(Start(id, fields), NodeStatus::Failure) << error;
    EXPECT_EQ(Logged(error), 1) << error;
  }
}

}  // namespace
}  // namespace r417::GameCore
