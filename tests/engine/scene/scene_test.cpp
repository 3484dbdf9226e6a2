/*
 * Checks how objects and components live, move and die in a scene. A `Witness` writes each
 * callback it receives to a shared journal and then runs whatever the test planted for that step,
 * so tests can change the scene from inside a callback. `Step` advances a frame, and `TakeJournal`
 * hands over the entries and empties the journal for the next check. In play, destruction waits
 * for the end of the step; in edit mode it happens at once.
 */
#include "engine/scene/scene.h"

#include <map>

#include "support/engine_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Outlives a single test: entries that one test leaves untaken are still here if another follows
// in the same process.
std::vector<std::string> journal;

std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

/// Notes each step, and does what the test has planted for it.
class Witness : public Component {
 public:
  std::map<std::string, std::function<void()>> planted;

 private:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  // The entry is written before the planted action runs, so a step is on record even if its action
  // throws or destroys the object. Looking with `contains` first matters, because `planted[step]`
  // alone would insert an empty function, and calling that throws.
  void Note(const std::string& step) {
    journal.push_back(Owner().name + " " + step);
    if (planted.contains(step)) planted[step]();
  }
};

// Goes ahead of a plain `Witness` in start, update and late update. Creation, enabling, disabling
// and destruction follow the hierarchy instead, as the first test shows.
class Early : public Witness {
  int ExecutionOrder() const override { return -1; }
};

class Editing : public Witness {
  bool RunsInEditMode() const override { return true; }
};

template <class T = Witness>
Ref<T> Watch(const std::string& name, const Ref<SceneObject>& parent = {}) {
  return SceneObject::Create(name, parent)->AddComponent<T>();
}

using SceneTest = Testing::EngineTest;

TEST_F(SceneTest, ComponentsGoThroughTheirLifeInOrder) {
  const Ref<SceneObject> root = SceneObject::Create("a");
  // Under an inactive root, components get no callback at all, not even creation, until the root
  // is activated.
  root->SetActive(false);
  root->AddComponent<Witness>();
  Watch<Early>("b", root);
  Step();
  EXPECT_THAT(TakeJournal(), IsEmpty());

  root->SetActive(true);
  // The whole tree is created before any of it is enabled, so a component being enabled can count
  // on the others having been created.
  EXPECT_THAT(TakeJournal(), ElementsAre("a create", "b create", "a enable", "b enable"));
  root->Destroy();
  // The object is only marked for now. The step below still gives it a full frame, from start to
  // late update, before it is disabled and destroyed.
  EXPECT_TRUE(root);
  Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("b start", "a start", "b update", "a update", "b late", "a late",
                          "a disable", "b disable", "a destroy", "b destroy"));
  EXPECT_ERROR(root->SetActive(true), NullReference, "SceneObject in use has been destroyed");
  EXPECT_EQ(SceneObject::LiveCount(), 0);
}

TEST_F(SceneTest, AStepMayChangeTheComponentsAroundItOrFail) {
  const Ref<Witness> first = Watch("a");
  const Ref<Witness> second = Watch("b");
  Watch("c");
  Step();
  TakeJournal();

  // Throwing ends only this one callback: the error is logged, the other components go on, and "a
  // late" still comes in the same step.
  first->planted["update"] = [&] {
    second->SetEnabled(false);
    Watch("d");
    throw Error(ErrorKind::General, "out of a step");
  };
  Step();
  // `b` is disabled before its turn and so gets neither update nor late update. `d` is created and
  // enabled on the spot, but starts only after the updates, so its first callback of the frame
  // loop is the late one.
  EXPECT_THAT(TakeJournal(), ElementsAre("a update", "b disable", "d create", "d enable",
                                         "c update", "d start", "a late", "c late", "d late"));
  EXPECT_EQ(Logged("out of a step"), 1);
}

TEST_F(SceneTest, OutsidePlayDestructionIsImmediateEvenFromInsideAStep) {
  host.mode = Mode::Edit;
  // A plain `Witness` does not run in edit mode, so this one never writes to the journal.
  const Ref<Witness> asleep = Watch("asleep");
  const Ref<Editing> child = Watch<Editing>("child", asleep->Owner());
  // The child destroys itself in its update, and its destroy step then destroys the parent, which
  // still holds it. The journal has to show one disable and one destroy, and no late update.
  child->planted["update"] = [&] { child->Owner().Destroy(); };
  child->planted["destroy"] = [&] { asleep->Owner().Destroy(); };
  Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("child create", "child enable", "child start",
                                         "child update", "child disable", "child destroy"));
  EXPECT_FALSE(asleep);
  EXPECT_THAT(Scenes::Roots(), IsEmpty());
}

TEST_F(SceneTest, AChildRescuedInOnDestroySurvives) {
  const Ref<Witness> parent = Watch("parent");
  const Ref<Witness> child = Watch("child", parent->Owner());
  // A parent gets its destroy step before its children do, which leaves time to move a child out
  // from under it.
  parent->planted["destroy"] = [&] { child->Owner().SetParent(nullptr); };
  parent->Owner().Destroy();
  Step();
  EXPECT_FALSE(parent);
  EXPECT_TRUE(child->IsActiveAndEnabled());
}

TEST_F(SceneTest, AChildThatHasHadItsOnDestroyCannotBeRescued) {
  const Ref<SceneObject> parent = SceneObject::Create("parent");
  const Ref<Witness> child = Watch("child", parent);
  // By the time of the child's own destroy step it is too late: detaching it must neither save it,
  // nor leave it among the roots, nor have it destroyed a second time.
  child->planted["destroy"] = [&] { child->Owner().SetParent(nullptr); };
  parent->Destroy();
  Step();
  EXPECT_FALSE(child);
  EXPECT_EQ(std::ranges::count(journal, "child destroy"), 1);
  EXPECT_THAT(Scenes::Roots(), IsEmpty());
}

/// Notes the children of its object each time they change: how many, or their names in order.
class Census : public Component {
 public:
  bool byPosition = false;
  std::vector<std::string> seen;

 private:
  void OnChildrenChanged() override {
    std::string names;
    // With `byPosition` off the loop does not run, and only the count is noted.
    for (int i = 0; byPosition && i < Owner().ChildCount(); ++i) names += Owner().Child(i).name;
    seen.push_back(byPosition ? names : std::to_string(Owner().ChildCount()));
  }
};

TEST_F(SceneTest, SiblingsDestroyedInOneFrameGoInTheOrderAskedAndTheRestKeepTheirPlaces) {
  for (const bool byPosition : {false, true}) {
    // Forwards, backwards, evens before odds, one alone, and a few from both ends.
    for (const std::string order : {"012345678", "876543210", "024681357", "4", "0817"}) {
      const Ref<SceneObject> parent = SceneObject::Create("parent");
      const Ref<Census> census = parent->AddComponent<Census>();
      for (const char name : std::string("012345678")) Watch(std::string(1, name), parent);
      Step();
      census->byPosition = byPosition;
      // Drops what was noted while the children were added, so that only the removals count.
      census->seen.clear();
      TakeJournal();

      std::string left = "012345678";
      std::vector<std::string> destroyed;
      std::vector<std::string> seen;
      for (const char name : order) {
        // Destruction waits for the step, so each child can still be found here. What the census
        // should see is worked out alongside: for "0817" by name, that is "12345678", "1234567",
        // "234567" and "23456", or 8, 7, 6 and 5 by count.
        parent->Find(std::string(1, name))->Destroy();
        left.erase(left.find(name), 1);
        destroyed.push_back(std::string(1, name) + " destroy");
        seen.push_back(byPosition ? left : std::to_string(left.size()));
      }
      Step();
      // Keeps only the destroy steps, since updates and disables are in the journal as well.
      std::erase_if(journal, [](const std::string& step) { return !step.ends_with("destroy"); });
      EXPECT_EQ(TakeJournal(), destroyed) << order;
      EXPECT_EQ(census->seen, seen) << order;

      // Writes each child as its name and its index, so a stale index shows even where the order
      // is right.
      const auto places = [&] {
        std::string names;
        for (const Ref<SceneObject>& child : parent->Children()) {
          names += child->name + std::to_string(child->SiblingIndex());
        }
        return names;
      };
      const Ref<SceneObject> added = SceneObject::Create("+", parent);
      std::string expected;
      // Every entry is two characters long, so half the length so far is the next index. After
      // "0817" the result is "2031425364+5". This holds up to ten children; there are at most nine
      // here.
      for (const char name : left + "+") expected += name + std::to_string(expected.size() / 2);
      EXPECT_EQ(places(), expected) << order;
      added->SetSiblingIndex(0);
      expected.clear();
      for (const char name : "+" + left) expected += name + std::to_string(expected.size() / 2);
      EXPECT_EQ(places(), expected) << order;
      parent->Destroy();
      Step();
    }
  }
  EXPECT_EQ(SceneObject::LiveCount(), 0);
}

TEST_F(SceneTest, TransformsFollowTheirParentsAndCanKeepTheirPlaceInTheWorld) {
  const Ref<SceneObject> parent = Spawn(
      R"({"position": [10, 0], "rotation": [0, 0, 90], "scale": [2, 2], "children": [{"position": [1, 0]}]})");
  SceneObject& child = parent->Child(0);
  Transform& transform = child.GetTransform();
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved to (10, 2).
  EXPECT_THAT(transform.Position(), IsNear(Vec3(10, 2, 0)));
  parent->GetTransform().SetLocalPosition({20, 0, 0});
  // The same steps undone, from the parent's new place: (20, 4) less (20, 2) is (0, 2), turned
  // back to (2, 0) and halved to (1, 0).
  EXPECT_THAT(transform.InverseTransformPoint({20, 4, 0}), IsNear(Vec3(1, 0, 0)));

  child.SetParent(nullptr, Keep::WorldPlacement);
  EXPECT_THAT(transform.TransformPoint({1, 0, 0}), IsNear(Vec3(20, 4, 0)));
  // Going back under the parent must undo its rotation and scale, so the child regains the local
  // values it was spawned with.
  child.SetParent(parent, Keep::WorldPlacement);
  EXPECT_THAT(transform.LocalPosition(), IsNear(Vec3(1, 0, 0)));
  EXPECT_THAT(transform.LocalScale(), IsNear(Vec3(1)));
  EXPECT_ERROR(parent->SetParent(child), InvalidOperation, "its own descendant");
}

TEST_F(SceneTest, APathFindsOnlyActiveObjectsAndTriesEveryNamesake) {
  const Ref<SceneObject> root = Spawn(R"({"name": "root", "children": [
      {"name": "twin", "children": [{"name": "leaf", "active": false}]},
      {"name": "twin", "children": [{"name": "leaf"}]}]})");
  // The leaf of the first twin is inactive, so the search has to go on to the second twin rather
  // than give up.
  EXPECT_EQ(Scenes::Find("root/twin/leaf"), root->Child(1).Find("leaf"));
  // `Find` on an object accepts inactive ones too, and so stops at the first twin. Once the twins
  // swap places, it finds the active leaf.
  EXPECT_EQ(root->Find("twin/leaf").Get(), &root->Child(0).Child(0));
  root->Child(1).SetSiblingIndex(0);
  EXPECT_TRUE(root->Find("twin/leaf")->ActiveSelf());
  // A path given to `Scenes::Find` starts at a root, and "twin" is not one.
  EXPECT_FALSE(Scenes::Find("twin/leaf"));
}

TEST_F(SceneTest, LoadingAndUnloadingSpareOnlyWhatIsKept) {
  WriteResource("Scenes/next.json", R"({"objects": [{"name": "loaded"}]})");
  const Ref<SceneObject> dropped = SceneObject::Create("dropped");
  // Kept while its parent is not, so it has to survive the parent's destruction and end up as a
  // root itself.
  const Ref<SceneObject> kept = SceneObject::Create("kept", dropped);
  Scenes::KeepAcrossLoads(*kept);
  // A load that fails must leave the present scene as it was.
  EXPECT_ERROR(Scenes::Load("absent"), FileNotFound, "Scenes/absent");
  EXPECT_TRUE(dropped);
  const Ref<Scene> first = Scenes::Load("next");
  EXPECT_FALSE(dropped);

  const Ref<Scene> runtime = Scenes::Create("Runtime");
  Scenes::SetActive(runtime);
  // Enough objects in the active scene for unloading to report its progress several times rather
  // than just at the end.
  for (int i = 0; i < 600; ++i) SceneObject::Create("filler");
  std::vector<float> progress;
  Await(Scenes::Unload(runtime, [&](float value) { progress.push_back(value); }));

  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_GT(progress.size(), 2);
  EXPECT_EQ(progress.back(), 1);
  EXPECT_FALSE(runtime);
  // With the active scene unloaded, the one that remains takes over.
  EXPECT_EQ(Scenes::Active(), first);
  EXPECT_THAT(Scenes::Roots(), ElementsAre(Scenes::Find("loaded"), kept));
}

}  // namespace
}  // namespace Engine
