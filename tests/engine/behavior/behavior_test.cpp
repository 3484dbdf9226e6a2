/*
 * Runs behavior graphs written as JSON and compares what a test node writes to a shared journal
 * with the order that the graph should give. A test parses a graph, puts it on an agent, steps the
 * engine tick by tick and then reads the journal. The last test needs no agent, since a faulty
 * graph is refused while it is read.
 */
#include "engine/base/scope_guard.h"
#include "engine/behavior/behavior_agent.h"
#include "engine/content/asset_source.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// Holds "+name" for a start and "name Status" for an end, so one list shows the order across nodes
// and agents.
std::vector<std::string> journal;
std::function<void()> duringUpdate;

/// Runs for some ticks and then succeeds or fails.
class Chore : public ActionNode {
 public:
  static void Describe(Fields<Chore>& fields) {
    fields.Add("name", &Chore::name_);
    fields.Add("ticks", &Chore::ticks_);
    fields.Add("outcome", &Chore::outcome_);
  }

 private:
  NodeStatus OnStart() override {
    journal.push_back("+" + *Read(name_));
    // With 0 ticks the chore ends within its start. With 2 it starts in one tick and ends in the
    // second update after that.
    return ticks_ > 0 ? NodeStatus::Running : outcome_;
  }

  NodeStatus OnUpdate() override {
    if (duringUpdate) duringUpdate();
    return --ticks_ > 0 ? NodeStatus::Running : outcome_;
  }

  void OnEnd() override { journal.push_back(*Read(name_) + " " + EnumName(Status())); }

  BlackboardField<std::string> name_;
  int ticks_ = 0;
  NodeStatus outcome_ = NodeStatus::Success;
};
ENGINE_REGISTER_NODE(Chore, .id = "chore");

BehaviorGraph GraphOf(const std::string& json) {
  return BehaviorGraph(BehaviorGraphAsset::FromFile({"Graph.json", json, BuiltInResources()}));
}

// Restart does not start the nodes itself: they start in the next step, so a caller can still set
// a variable that the first node reads.
Ref<BehaviorAgent> AgentRunning(const BehaviorGraph& graph) {
  const Ref<BehaviorAgent> agent = SceneObject::Create("agent")->AddComponent<BehaviorAgent>();
  agent->SetGraph(graph);
  agent->Restart();
  return agent;
}

using Behavior = Testing::EngineTest;

TEST_F(Behavior, AChildThatEndsWakesItsParentsInTheSameTick) {
  const Ref<BehaviorAgent> agent = AgentRunning(GraphOf(R"({"root": "all", "nodes": {
    "all": {"node": "parallel", "children": ["steps", "slow"]},
    "steps": {"node": "sequence", "children": ["a", "b", "c", "never"]},
    "a": {"node": "chore", "name": "a"},
    "b": {"node": "chore", "name": "b", "ticks": 2},
    "c": {"node": "chore", "name": "c", "outcome": "Failure"},
    "never": {"node": "chore", "name": "never"},
    "slow": {"node": "chore", "name": "slow", "ticks": 9}}})"));
  Step(2);
  EXPECT_THAT(std::exchange(journal, {}), ElementsAre("+a", "a Success", "+b", "+slow"));
  EXPECT_EQ(agent->Status(), NodeStatus::Waiting);
  Step();
  // In the third tick b counts down to 0, c starts and fails at once, and the failure passes
  // through the sequence to the parallel, which interrupts slow. The node "never" is not started.
  EXPECT_THAT(journal, ElementsAre("b Success", "+c", "c Failure", "slow Interrupted"));
  EXPECT_EQ(agent->Status(), NodeStatus::Failure);
}

constexpr auto kTwoChores = R"({"variables": {"Who": "nobody"}, "root": "steps", "nodes": {
  "steps": {"node": "sequence", "children": ["first", "second"]},
  "first": {"node": "chore", "name": {"variable": "Who"}, "ticks": 2},
  "second": {"node": "chore", "name": "second", "ticks": 9}}})";

TEST_F(Behavior, AgentsOfOneGraphKeepTheirOwnVariablesAndNodes) {
  BehaviorGraph graph = GraphOf(kTwoChores);
  EXPECT_FALSE(graph.SetVariable("Who", 3));
  EXPECT_TRUE(graph.SetVariable("Who", "ann"));
  AgentRunning(graph);
  Step();
  AgentRunning(graph)->SetVariable("Who", "bob");
  Step(2);
  // The last step is ann's second update and bob's first, so bob still runs.
  EXPECT_THAT(journal, ElementsAre("+ann", "+bob", "ann Success", "+second"));
}

TEST_F(Behavior, ANodeMayRestartItsOwnAgent) {
  const Ref<BehaviorAgent> agent = AgentRunning(GraphOf(kTwoChores));
  Step(2);
  duringUpdate = [&] { agent->Restart(); };
  // The hook refers to the local agent, so it must be gone before the agent is. The guard is
  // declared later and therefore runs first.
  const ScopeGuard unhook([] { duringUpdate = nullptr; });
  Step(2);
  EXPECT_THAT(journal, ElementsAre("+nobody", "nobody Interrupted", "+nobody"));
}

TEST_F(Behavior, AFaultyGraphIsRefusedWithItsPlace) {
  // The text becomes the value of "a", and may go on with further nodes, as the last case does
  // with "b".
  const auto withRoot = [](const std::string& node) {
    return R"({"variables": {"Count": 1}, "root": "a", "nodes": {"a": )" + node + "}}";
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"node": "dance"})", R"(Graph.json at nodes.a.node: unknown node type "dance")"},
      {R"({"node": "sequence", "children": ["b"]})", R"(children[0]: unknown node "b")"},
      {R"({"node": "sequence", "children": ["a"]})", R"(children[0]: "a" closes a cycle)"},
      {R"({"node": "chore", "name": {"variable": "Who"}})", R"(name: unknown variable "Who")"},
      {R"({"node": "chore", "name": {"variable": "Count"}})", "is of another kind"},
      {R"({"node": "chore", "name": {"variable": "Who", "or": 1}})", R"(unknown field "or")"},
      {R"({"node": "chore", "children": []})", "an action has no children"},
      {R"({"node": "chore"}, "b": {"node": "chore"})", "nodes.b: the root does not lead"},
  };
  for (const auto& [node, expected] : cases) {
    EXPECT_ERROR(GraphOf(withRoot(node)), Content, expected);
  }
}

}  // namespace
}  // namespace Engine
