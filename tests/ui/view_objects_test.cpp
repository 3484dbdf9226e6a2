/*
 * Builds small object trees from JSON and checks how views bind to them, how pools hand out and
 * take back copies, and how the child helpers behave. A view reads its component references from
 * the hub on its own object; pools copy a template that stays in the tree. Destruction shows after
 * the next frame, which is why Step comes before the child counts.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/label.h"
#include "engine/render/camera.h"
#include "support/canvas_test.h"
#include "ui/built_in_view_objects.h"
#include "ui/parameter_sets.h"
#include "ui/pools.h"
#include "ui/ui_extensions.h"
#include "ui/visual_element_broker.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using testing::ElementsAre;

using ViewObjectsTest = Testing::CanvasTest;

class PlainView : public UIViewObject {
 public:
  void BindCrComponents() override {}
};

TEST_F(ViewObjectsTest, BindsTheFirstEntryOfEachKeyFromItsOwnHub) {
  // Root and Big both have an Img_Bg, so a lookup in the wrong hub would be noticed. Big lists
  // TextUI_Top twice, the first time as an image.
  const auto root = Spawn(Box(
      "Root", {},
      {Hub({{"SubHub_Loading_Big", "Big:ComponentRefHub"}, {"Img_Bg", ".:CanvasImage"}}), kImage},
      {Box("Big", {},
           {Hub({{"TextUI_Top", ".:CanvasImage"},
                 {"TextUI_Top", ".:Label"},
                 {"TextUI_Down", ".:Label"},
                 {"Img_Bg", ".:CanvasImage"}}),
            kImage, kLabel,
            R"({"type": "ParameterSets", "Parameters": [{"Key": "n", "Value": " -7 "},
                    {"Key": "n", "Value": "1"}, {"Key": "f", "Value": "4.5"}]})"})}));
  Loading_BigViewObject big;
  big.InitializeByHub(MakeViewObject<LoadingPopupViewObject>(root)->SubHub_Loading_Big);

  EXPECT_EQ(big.Img_Bg, Get<CanvasImage>("Root/Big"));
  EXPECT_TRUE(big.TextUI_Down);
  // The first entry has the wrong type for this field, so it stays empty; the second is not tried
  // and nothing is logged. A key that is absent altogether, such as Slider_ProgressBar, is logged.
  EXPECT_FALSE(big.TextUI_Top);
  EXPECT_EQ(Logged("TextUI_Top"), 0);
  EXPECT_EQ(Logged("Slider_ProgressBar not found in Root/Big"), 1);

  // Spaces are trimmed and the first of two equal keys wins; 4.5 is not a whole number and gives
  // 0; keys are case-sensitive.
  EXPECT_EQ(big.ParameterSets->GetIntValue("n"), -7);
  EXPECT_EQ(big.ParameterSets->GetIntValue("f"), 0);
  EXPECT_EQ(big.ParameterSets->GetStringValue("N"), std::nullopt);
  EXPECT_ERROR(MakeViewObject<Loading_StoryViewObject>(SceneObject::Create("bare")), NullReference,
               "ComponentRefHub");
}

TEST_F(ViewObjectsTest, AViewGivesItsCanvasTheUiCameraUnlessItsRootHasAGroup) {
  InitCameras();
  const auto root =
      Spawn(R"({"name": "View", "children": [{"name": "Canvas", "active": false, "components":
      [{"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"}]}]})");
  // Cloned before the view is made, so this canvas has no camera yet; the group on its root then
  // keeps the view from touching it.
  const auto grouped = root->Clone();
  grouped->AddComponent<CanvasGroup>();

  const auto view = MakeViewObject<PlainView>(root);
  EXPECT_EQ(view->RootCanvas->worldCamera, Get<Camera>("Cameras/UI"));
  EXPECT_EQ(view->RootCanvas->sortingLayer.Name(), "UI");
  EXPECT_EQ(view->RootCanvasGroup, Get<CanvasGroup>("View/Canvas"));
  EXPECT_TRUE(view->RootRaycaster);

  EXPECT_FALSE(MakeViewObject<PlainView>(grouped)->RootCanvas);
  EXPECT_FALSE(grouped->Child(0).GetComponent<Canvas>()->worldCamera);
}

TEST_F(ViewObjectsTest, ABrokerBuildsItsElementOnce) {
  const auto broker =
      Spawn(R"({"components": [{"type": "VisualElementBroker", "ClassName": "a"}]})")
          ->GetComponent<VisualElementBroker>();
  broker->VisualElement();
  // The class was read when the element was first asked for, so this comes too late.
  broker->ClassName = "b";
  EXPECT_THAT(broker->VisualElement().classes, ElementsAre("a"));
}

TEST_F(ViewObjectsTest, HidesAndDestroysWhatIsBelowAnObjectButNotThatObject) {
  const auto root = Spawn(Box("Root", {}, {}, {Box("Child", {}, {}, {Box("Leaf", {})})}));
  // With true the direct children are switched off; with false the deeper ones are too.
  UIExtensions::HideChildren(*root, true);
  EXPECT_TRUE(Find("Root/Child/Leaf")->ActiveSelf());
  Find("Root/Child")->SetActive(true);
  UIExtensions::HideChildren(*root, false);
  EXPECT_FALSE(Find("Root/Child/Leaf")->ActiveSelf());
  UIExtensions::DestroyChildren(root->GetTransform());
  Step();
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(ViewObjectsTest, AViewPoolReusesInTheOrderOfMakingAndFindsById) {
  const auto root =
      Spawn(Box("Root", {}, {}, {Box("Card", {}, {kImage, Hub({{"Img_Bg", ".:CanvasImage"}})})}));
  ViewObjectPool<Loading_StoryViewObject> pool(Find("Root/Card"));
  const auto first = pool.GetOne();
  const auto second = pool.GetOne();
  EXPECT_EQ(second->Img_Bg, Get<CanvasImage>("Root/2"));
  EXPECT_FALSE(Find("Root/Card")->ActiveSelf());

  // RecycleAll has to bring back even a copy that was moved elsewhere.
  first->Object->SetParent({});
  pool.RecycleAll();
  EXPECT_EQ(first->Object->Parent(), root);
  EXPECT_EQ(pool.GetOne(), first);

  const auto seventh = pool.GetOrCreateById(7);
  EXPECT_EQ(seventh->Object->name, "7");
  EXPECT_THAT(pool.GetOpenAll(), ElementsAre(first, seventh));
  pool.Recycle(7);
  EXPECT_EQ(pool.GetOrCreateById(7), seventh);
  // Finding a recycled entry by its id does not switch it on.
  EXPECT_FALSE(seventh->Object->ActiveSelf());
  EXPECT_ERROR(pool.Recycle(9), General, "Root recycle [9] fail");

  pool.DestroyAll();
  Step();
  EXPECT_EQ(root->ChildCount(), 1);
  EXPECT_EQ(pool.GetOne()->Id, 1);
}

TEST_F(ViewObjectsTest, AComponentPoolTakesBackWhatIsSwitchedOffAndSkipsWhatIsGone) {
  const auto root = Spawn(Box("Root", {}, {}, {Box("Row", {}, {}, {Box("Text", {}, {kLabel})})}));
  const auto elsewhere = SceneObject::Create("Elsewhere");
  ComponentPool<Label> pool(root->GetTransform());
  const auto first = pool.GetOne();
  const auto second = pool.GetOne();
  EXPECT_EQ(Logged("Root CreateNew: 2"), 1);

  // The entry is the whole Row, though the pool hands out the label inside. One is destroyed and
  // one switched off without telling the pool, which must skip the first and reuse the second.
  first->Owner().Parent()->Destroy();
  second->Owner().Parent()->SetActive(false);
  Step();
  EXPECT_EQ(pool.GetOne(elsewhere->GetTransform()), second);
  EXPECT_EQ(second, Get<Label>("Elsewhere/Row/Text"));
  EXPECT_THAT(pool.GetOpenAll(), ElementsAre(second));

  pool.RecycleAll();
  EXPECT_EQ(root->ChildCount(), 2);
  pool.DestroyAll();
  Step();
  EXPECT_EQ(Logged("Root DestroyAll: 2"), 1);
  EXPECT_EQ(root->ChildCount(), 1);
}

}  // namespace
