/*
 * Scrolls, clicks and resizes lists that keep views only for the items in sight. `ShowView` builds
 * the view and hooks its callbacks, which record the views created, the indexes bound and the
 * items clicked. The tests then call `ResetItems` to fill the list and compare those records and
 * the places of items with values worked out from the 320 by 450 view.
 */
#include "engine/base/format.h"
#include "engine/canvas/label.h"
#include "support/canvas_test.h"
#include "ui/g_button.h"
#include "ui/lists/expand_scroll_list_adapter.h"
#include "ui/lists/scroll_adapters.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using testing::ElementsAre;

// Grows from the list's default size of 100 to 300 when it unfolds.
class Model : public ExpandScrollListAdapterCellData {
 public:
  Model() { NewSize = 300; }
};

class ListsTest : public Testing::CanvasTest {
 public:
  static constexpr const char* kListParams = R"({"itemTemplate": "Item", "defaultItemSize": 100})";

  /// 320 wide and 450 high, in the lower left corner of the screen.
  template <class Adapter>
  Ref<Adapter> ShowView(const std::string& params, Axis direction = Vertical) {
    const std::string adapter =
        Format(R"({{"type": "{0}", "content": ".", "direction": "{1}", "params": {2}}})",
               TypeOf<Adapter>().Name(), direction, params);
    Show({Box("View", {0, 0, 320, 450}, {kImage, R"({"type": "ClipRect"})", adapter},
              {Button("Item", {0, 0, 10, 10})})});
    const Ref<Adapter> view = Get<Adapter>("Canvas/View");
    view->OnCreateViewsHolder = [this](ViewsHolder& holder) {
      ++created;
      holder.root->Owner().GetComponent<GButton>()->SetClickFunc(
          [this, &holder](const PointerEvent& /*event*/) {
            // The index is read at the click and not at creation, because a recycled holder moves
            // on to other items.
            clicked.push_back(holder.index);
            return CompletedTask();
          });
    };
    view->OnUpdateViewsHolder = [this](ViewsHolder& holder) {
      bound += std::to_string(holder.index);
    };
    return view;
  }

  /// A click toggles an item.
  Ref<ExpandScrollListAdapter> ShowExpanding() {
    const auto list = ShowView<ExpandScrollListAdapter>(kListParams);
    for (auto& model : models) model = std::make_shared<Model>();
    list->GetCellDataByIndex = [this](int index) { return models.at(index); };
    // Replaces the callback from `ShowView`, so `created` and `clicked` stay unchanged in these
    // tests.
    list->OnCreateViewsHolder = [this, list](ScrollListItemViewsHolder& holder) {
      holder.root->Owner().GetComponent<GButton>()->SetClickFunc(
          [this, list, &holder](const PointerEvent& /*event*/) {
            models.at(holder.index)->Expanded ^= true;
            list->ExpandOrFold(holder);
            return CompletedTask();
          });
    };
    list->ResetItems(20);
    return list;
  }

  // The item must be in view, since only such items have a holder.
  static Rect PlaceOf(const RecyclingView& view, int index) {
    const Ref<RectTransform> root = Require(view.VisibleItem(index), "the item").root;
    const Vec2 half = root->Size() / 2.0F;  // without the scale of a press
    const Vec2 middle = root->GetTransform().Position();
    return Rect::FromMinMax(middle - half, middle + half);
  }

  int created = 0;
  std::string bound;
  std::vector<int> clicked;
  std::array<std::shared_ptr<Model>, 20> models;
};

TEST_F(ListsTest, AListBindsOnlyWhatComesIntoViewAndStaysExactFarDown) {
  const auto list = ShowView<ScrollListAdapter>(kListParams);
  list->OnUpdateViewsHolderTutorial = [&](ViewsHolder& /*holder*/) { bound += "t"; };
  list->ResetItems(1'000'000);
  // 450 / 100 puts items 0 to 4 in sight, the last one by half.
  EXPECT_EQ(std::exchange(bound, ""), "0t1t2t3t4t");

  Drag({100, 100}, {0, 60}, 2);
  // Holding still before the release keeps the list from coasting on.
  StepSeconds(0.5);
  Release();
  EXPECT_EQ(bound, "5t");
  // The offset is 2 * 60 = 120 and the click is 10 below the top, so it hits 130, inside item 1.
  ClickAt({100, 440});
  EXPECT_THAT(clicked, ElementsAre(1));

  list->ScrollTo(900'000);
  Drag({100, 100}, {0, 10.25F}, 1);
  // The offset is 90,000,010.25, where neighbouring 32-bit floats are 8 apart, so the quarter
  // would be lost in one. The item starts 100 - 10.25 = 89.75 below the top: 450 - 89.75 - 100 =
  // 260.25.
  EXPECT_THAT(PlaceOf(*list, 900'001), IsRect(0, 260.25, 320, 100));
  // At most 6 items of 100 can touch a height of 450, so scrolling must reuse their views.
  EXPECT_LE(created, 6);
  Release();

  list->ResetItems(2);
  EXPECT_EQ(list->VisibleItems().size(), 2);
  EXPECT_THAT(PlaceOf(*list, 0), IsRect(0, 350, 320, 100));
  EXPECT_ERROR(list->ScrollTo(2), OutOfRange, "");
}

TEST_F(ListsTest, ItemsChangeTheirSizeOrAreMeasuredAfterBinding) {
  const auto list =
      ShowView<ScrollListAdapter>(R"({"itemTemplate": "Item", "spacing": 10})", Horizontal);
  list->ResetItems(50);
  list->ChangeItemSize(1, 30);
  // Item 0 and its gap take 110, and item 1 and its gap take 40.
  EXPECT_THAT(PlaceOf(*list, 2), IsRect(150, 0, 100, 450));

  list->OnUpdateViewsHolder = [&](ViewsHolder& holder) {
    holder.root->SetSize(Horizontal, 20);
    list->ScheduleSecondPass();
  };
  list->ResetItems(50);
  Step();
  // Each item shrinks to 20 when bound, so more come into view than the first estimate allowed.
  // Item 9 starts at 9 * (20 + 10) = 270.
  EXPECT_THAT(PlaceOf(*list, 9), IsRect(270, 0, 20, 450));
}

// Callbacks may throw, or reset the list while it is still filling itself. Item 1's failure must
// not stop item 2 from being bound, and no further item may be laid out after the reset.
TEST_F(ListsTest, SurvivesABindingThatFailsOrEmptiesTheList) {
  const auto list = ShowView<ScrollListAdapter>(kListParams);
  list->OnUpdateViewsHolder = [&](ViewsHolder& holder) {
    if (holder.index == 1) throw Error(ErrorKind::General, "binding broke");
    if (holder.index == 2) list->ResetItems(0);
  };
  list->ResetItems(10);
  Step();
  EXPECT_EQ(Logged("binding broke"), 1);
  EXPECT_THAT(list->VisibleItems(), testing::IsEmpty());

  list->OnUpdateViewsHolder = nullptr;
  list->OnCreateViewsHolder = [&](ViewsHolder& /*holder*/) { list->ResetItems(0); };
  list->ResetItems(10);
  Step();
  // The view under construction when the list was emptied must not be left behind.
  EXPECT_THAT(list->Owner().GetComponentsInChildren<GButton>(), testing::IsEmpty());
}

TEST_F(ListsTest, AGridFillsCentredRowsAndEndsWithItsLastCell) {
  const auto grid = ShowView<ScrollGridAdapter>(
      R"({"cellTemplate": "Item", "cellSize": [90, 140], "spacing": [10, 10]})");
  grid->OnUpdateViewsHolderTutorial = [&](ViewsHolder& /*holder*/) { bound += "t"; };
  grid->ResetItems(1000);
  EXPECT_THAT(bound, testing::StartsWith("0t1t2t"));
  // Three columns take 3 * 90 + 2 * 10 = 290, which leaves 15 on either side. Cell 4 is in the
  // second column and row: x = 15 + 100, y = 450 - 140 - 10 - 140.
  EXPECT_THAT(PlaceOf(*grid, 4), IsRect(115, 160, 90, 140));

  host.input.mouse->scroll.y = -9999;
  MovePointer({10, 10});
  Step(2);
  ClickAt({50, 10});
  ClickAt({150, 10});
  // 1000 cells make 333 full rows and one cell, so the second click falls on an empty place in the
  // last row.
  EXPECT_THAT(clicked, ElementsAre(999));
  EXPECT_LE(created, 12);
}

TEST_F(ListsTest, AnItemUnfoldsInPlaceAndASecondOneFinishesTheFirst) {
  const auto list = ShowExpanding();
  EXPECT_THAT(list->VisibleItems(), testing::IsEmpty());
  list->Initialize();
  // The unfolding has to run on unscaled time, as a paused game still shows it.
  Time::SetScale(0);
  Step(2);

  ClickAt({100, 300});
  Step();
  EXPECT_THAT(list->ItemSize(1), testing::AllOf(testing::Gt(140), testing::Lt(300)));
  // Starting on item 0 brings item 1 to its full size at once, while item 0 has not grown yet.
  ClickAt({100, 400});
  EXPECT_EQ(list->ItemSize(1), 300);
  EXPECT_EQ(list->ItemSize(0), 100);
  StepSeconds(0.12);
  EXPECT_THAT(PlaceOf(*list, 0), IsRect(0, 150, 320, 300));
  EXPECT_THAT(PlaceOf(*list, 1), IsRect(0, -150, 320, 300));

  ClickAt({100, 400});
  StepSeconds(0.12);
  EXPECT_EQ(list->ItemSize(0), 100);

  ClickAt({100, 400});
  list->ResetItems(0);  // drops the animation, whose item is gone
  StepSeconds(0.12);
}

TEST_F(ListsTest, AnItemThatComesInUnfoldedIsMeasuredOnTheSecondPass) {
  const auto list = ShowExpanding();
  models[0]->ExpandedAmount = 0.5F;
  models[1]->ExpandedAmount = 7;
  models[9]->ExpandedAmount = 1;
  list->Initialize();
  Step();
  // Half unfolded is 100 + 0.5 * (300 - 100) = 200. An amount of 7 is limited to 300 for the size,
  // but the model keeps its value.
  EXPECT_EQ(list->ItemSize(0), 200);
  EXPECT_EQ(list->ItemSize(1), 300);
  EXPECT_EQ(models[1]->ExpandedAmount, 7);
  EXPECT_FALSE(models[0]->HasPendingExpandedSizeChange());

  list->ScrollTo(10);
  Drag({100, 300}, {0, -20}, 1);
  EXPECT_EQ(list->ItemSize(9), 300);
  // Item 9 enters with only its lowest 20 in sight. Its growth by 200 must go upwards, so that
  // item 10 stays at 450 - 20 - 100 = 330.
  EXPECT_THAT(PlaceOf(*list, 10), IsRect(0, 330, 320, 100)) << "it grew out of sight";
}

}  // namespace
