/*
 * Plays presses, drags and wheel turns to canvases and checks which objects hear of them and how
 * scroll views and sliders move. A small component adds each event it gets to one shared string,
 * which the tests read and empty between actions. The last test compares the lookup of scroll
 * items with plain addition and needs no canvas.
 */
#include <random>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/pointer_dispatch.h"
#include "engine/canvas/scroll/item_spans.h"
#include "engine/canvas/scroll/scroll_view.h"
#include "engine/canvas/slider.h"
#include "engine/render/camera.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;

std::string heard;

class Ear : public Component, public IPointerPressHandler, public IPointerClickHandler {
  void OnPointerDown(PointerEvent& /*event*/) override { heard += Owner().name + ":down "; }
  void OnPointerUp(PointerEvent& /*event*/) override { heard += Owner().name + ":up "; }
  void OnPointerClick(PointerEvent& /*event*/) override { heard += Owner().name + ":click "; }
};
ENGINE_REGISTER_TYPE(Ear);

class PointerTest : public Testing::CanvasTest {
 public:
  static constexpr const char* kEar = R"({"type": "Ear"})";

  // Empties the string as it reads it, so each check sees what came since the one before.
  static std::string Heard() { return std::exchange(heard, ""); }

  /// A view 200 high over content 1000 high, with an item at its top.
  Ref<ScrollView> ShowScrollView() {
    // Unscrolled, the content's top meets the view's top at y = 500, so the item shows from 400 to
    // 500.
    Show(
        {Box("View", {0, 300, 200, 200},
             {kImage, R"({"type": "ClipRect"})", R"({"type": "ScrollView", "content": "Content"})"},
             {Box("Content", {0, 0, 200, 1000}, {},
                  {Box("Item", {0, 900, 200, 100}, {kImage, kEar})})})});
    return Get<ScrollView>("Canvas/View");
  }
};

TEST_F(PointerTest, TheForemostHitGetsTheEventsThroughItsNearestHandler) {
  Show({Box("A", {0, 0, 100, 100}, {kImage, kEar}),
        Box("B", {50, 0, 100, 100}, {kEar, R"({"type": "CanvasGroup"})"},
            {Box("Face", {0, 0, 100, 100}, {kImage})}),
        Box("Text", {0, 0, 200, 100}, {kLabel})});
  ClickAt({75, 50});
  // The label lies in front but does not stop the hit. Face does, and as it has no handler the
  // events go to its parent B.
  EXPECT_EQ(Heard(), "B:down B:up B:click ");

  PressAt({75, 50});
  MovePointer({500, 50});
  // A press that is held counts as over the canvas, even at a point where nothing lies. Released
  // away from B, it gives an up but no click.
  EXPECT_TRUE(PointerDispatch::IsOverCanvas());
  Release();
  EXPECT_EQ(Heard(), "B:down B:up ");
  EXPECT_FALSE(PointerDispatch::IsOverCanvas());

  Get<CanvasGroup>("Canvas/B")->blocksRaycasts = false;
  host.input.mouse->press.Set(true);
  host.input.mouse->press.Set(false);  // both within one frame
  MovePointer({75, 50});
  EXPECT_EQ(Heard(), "A:down A:up A:click ");

  PressAt({75, 50});
  Find("Canvas/A")->Destroy();
  Step();
  Release();
  // The pressed object is gone before the release, so nobody gets an up or a click.
  EXPECT_EQ(Heard(), "A:down ");
}

TEST_F(PointerTest, CanvasesAreHitInTheOrderInWhichTheyAreSeen) {
  InitCameras();
  const auto first =
      Show({Box("First", {0, 0, 100, 100}, {kImage, kEar})}, "One")->GetComponent<Canvas>();
  Show({Box("Second", {0, 0, 100, 100}, {kImage, kEar})}, "Two");
  const auto hit = [&] {
    Step();
    ClickAt({50, 50});
    return Heard().substr(0, 5);
  };
  EXPECT_EQ(hit(), "Secon");
  first->sortingOrder = 1;
  EXPECT_EQ(hit(), "First");
  first->mode = CanvasMode::Camera;
  first->worldCamera = Get<Camera>("Cameras/UI");
  // A canvas shown by a camera lies behind the other one, even with the higher sorting order.
  EXPECT_EQ(hit(), "Secon");
  Get<Canvas>("Two")->SetEnabled(false);
  EXPECT_EQ(hit(), "First");
}

TEST_F(PointerTest, ADragScrollsInPlaceOfClickingAndGlidesOn) {
  const auto view = ShowScrollView();
  Drag({100, 420}, {0, 3}, 2);
  Release();
  // A drag of 2 * 3 = 6 is still a click and does not scroll. The one of 5 * 12 = 60 below scrolls
  // and gives no click.
  EXPECT_EQ(Heard(), "Item:down Item:up Item:click ");
  EXPECT_EQ(view->Offset(), 0);

  Drag({100, 420}, {0, 12}, 5);
  EXPECT_THAT(ScreenRect("Canvas/View/Content/Item"), IsRect(0, 460, 200, 100));
  Release();
  EXPECT_EQ(Heard(), "Item:down Item:up ");
  ClickAt({100, 520});
  // The item now reaches up past 520, but the view ends at 500.
  EXPECT_EQ(Heard(), "") << "the item is clipped there";

  StepSeconds(4);
  EXPECT_THAT(view->Offset(), testing::AllOf(testing::Gt(200), testing::Lt(400)));
  EXPECT_EQ(view->Velocity(), 0);
}

TEST_F(PointerTest, ADragThatRestsDoesNotGlideAndTheWheelStopsAtTheEnds) {
  const auto view = ShowScrollView();
  Drag({100, 320}, {0, 20}, 5);
  StepSeconds(0.4);
  Release();
  StepSeconds(1);
  // The drag moved 5 * 20 = 100, and the rest before the release took away its speed.
  EXPECT_EQ(view->Offset(), 100);

  // One step of the wheel moves by 60. The far end is the content's height less the view's: 1000 -
  // 200 = 800.
  for (const auto& [steps, offset] : {std::pair(-1, 160), {-99, 800}, {99, 0}}) {
    host.input.mouse->scroll.y = static_cast<float>(steps);
    Step();
    EXPECT_EQ(view->Offset(), offset);
  }
}

TEST_F(PointerTest, ASliderFollowsAFingerUnlessAGroupLocksIt) {
  host.SetPlatform(Platform::Android);
  const auto canvas =
      Show({Box("Slider", {100, 0, 200, 40}, {kImage, R"({"type": "Slider", "fill": "Fill"})"},
                {Box("Fill", {})})});
  Drag({110, 20}, {20, 0}, 2);
  Release();
  // The finger ends at 110 + 40 = 150, a quarter of the way from 100 to 300.
  EXPECT_THAT(ScreenRect("Canvas/Slider/Fill"), IsRect(100, 0, 50, 40));

  canvas->AddComponent<CanvasGroup>()->interactable = false;
  ClickAt({290, 20});
  // The group sits on the canvas above the slider and still locks it: a click at 290 would
  // otherwise set 0.95.
  EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Slider")->Value(), 0.25F);
}

TEST(ItemSpansTest, AgreesWithAddingUp) {
  std::mt19937 random(7);
  std::vector<float> lengths(37, 10);
  ItemSpans spans(37, 10);
  for (int change = 0; change < 50; ++change) {
    const int index = static_cast<int>(random() % 37);
    // Whole lengths keep the sums exact, so they can be compared for equality, and none is below
    // 1, so a point half a unit before an item's end is still within it.
    spans.SetLength(index, lengths[index] = static_cast<float>(1 + random() % 90));
    double start = 0;
    for (int i = 0; i < 37; start += lengths[i++]) {
      ASSERT_EQ(spans.StartOf(i), start);
      ASSERT_EQ(spans.IndexAt(start), i);
      ASSERT_EQ(spans.IndexAt(start + lengths[i] - 0.5), i);
    }
    // The end of the last item belongs to no item and gives the count.
    ASSERT_EQ(spans.IndexAt(start), 37);
  }
}

}  // namespace
