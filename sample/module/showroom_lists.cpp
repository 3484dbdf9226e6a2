/*
 * Fills three scrolling lists with sample data computed from the row index. Each follows the same
 * pattern: one callback creates the view for a new holder, another writes a row's content into a
 * holder, and the reset with the item count comes after both are set. Holders are reused for other
 * rows, so whatever a row must remember lives outside them.
 */
#include "showroom_lists.h"

#include <array>
#include <string>
#include <vector>

#include "boot/services/loc_string_mgr.h"
#include "ui/g_button.h"
#include "ui/widgets/prop_libraries.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

constexpr int kLedgerRows = 100'000;
constexpr int kShopCells = 600;
constexpr int kQuestionRows = 40;

/// In the order of the shop cell's sprites.
constexpr std::array kFurniture = {"沙发", "台灯", "盆栽", "茶几", "小床", "挂钟"};
constexpr std::array kNotes = {
    "", "", "邻居送来一篮苹果。",
    "", "", "下了一整天的雨，把客厅的家具重新摆了一遍。窗边空出来的地方，正好再放一盆植物。",
    ""};

struct Question {
  const char* title;
  const char* answer;
};

constexpr std::array<Question, 4> kQuestions = {{
    {"怎样展开一行？", "点一下展开，再点一下收起。"},
    {"每行的高度一样吗？",
     "不一样。展开后的高度由答案的文字量出来：文字越多，这一行就越高，下面的各行会跟着让出位置。"},
    {"列表很长会变慢吗？",
     "不会。只有看得见的行才有对象，滚出去的行会被回收，再用来显示新进来的行。"},
    {"Does English wrap too?",
     "Yes. Lines break between English words and between Chinese characters, and closing "
     "punctuation never starts a line."},
}};

class ItemViewObject : public ScrollCellViewObject {
 public:
  Ref<GButton> Btn_Item;
  Ref<Label> TextUI_Title;
  Ref<Label> TextUI_Detail;

  void BindCrComponents() override {
    Bind(Btn_Item, "Btn_Item");
    Bind(TextUI_Title, "TextUI_Title");
    Bind(TextUI_Detail, "TextUI_Detail");
  }
};

class QuestionModel : public ExpandScrollListAdapterCellData {};

ItemViewObject& ViewOf(const ViewsHolder& holder) {
  // The cast is unchecked. It holds because MakeItemsClickable gives the holders of all three
  // lists an ItemViewObject.
  return static_cast<ItemViewObject&>(*holder.ViewObject);
}

/// Gives each new holder its view object, and calls `onClick` with the holder of a clicked item.
template <class Adapter, class OnClick>
void MakeItemsClickable(Adapter& adapter, OnClick onClick) {
  adapter.OnCreateViewsHolder = [onClick](auto& holder) {
    holder.ViewObject = MakeViewObject<ItemViewObject>(holder.root->Owner());
    // The holder is captured by reference and its index read at the click, so a reused holder
    // reports the row it shows now. It must therefore stay at its address as long as the button
    // can be clicked.
    ViewOf(holder).Btn_Item->SetClickFunc([onClick, &holder](const PointerEvent& /*event*/) {
      onClick(holder);
      return CompletedTask();
    });
  };
}

int KindOf(int index) { return index % static_cast<int>(kFurniture.size()); }

std::string PriceOf(int index) {
  // The product is reduced before 20 is added: index 6 gives 210 % 180 = 30 and a price of 50.
  // Prices lie between 20 and 195.
  return LocStringMgr::Sp("coin") + LocStringMgr::GetNum(20 + index * 35 % 180);
}

}  // namespace

void FillLedger(const Ref<ScrollListAdapter>& list, const Ref<Label>& status) {
  MakeItemsClickable(*list, [status](const ViewsHolder& holder) {
    status->SetText(Format("第 {0} 行，共 {1} 行", holder.index + 1, kLedgerRows));
  });
  list->OnUpdateViewsHolder = [list](ViewsHolder& holder) {
    const ItemViewObject& view = ViewOf(holder);
    // The notes repeat every seven rows: index 9 takes note 9 % 7 = 2.
    const std::string note = kNotes[holder.index % kNotes.size()];
    view.TextUI_Title->SetText(Format("<color=#b9a58f>第 {0} 天</color>　买下{1}　{2}",
                                      holder.index + 1, kFurniture[KindOf(holder.index)],
                                      PriceOf(holder.index)));
    view.TextUI_Detail->SetText(note);
    // Set in both directions, because a reused holder may come from a row where the detail was
    // hidden.
    view.TextUI_Detail->Owner().SetActive(!note.empty());
    list->ScheduleSecondPass();
  };
  list->ResetItems(kLedgerRows);
}

void FillShop(const Ref<ScrollGridAdapter>& grid, const Ref<Label>& status) {
  MakeItemsClickable(*grid, [status](const ViewsHolder& holder) {
    // Takes the title from the cell itself, so the message matches what was clicked.
    status->SetText("选中了" + ViewOf(holder).TextUI_Title->Text());
  });
  grid->OnUpdateViewsHolder = [](ViewsHolder& holder) {
    const ItemViewObject& view = ViewOf(holder);
    view.TextUI_Title->SetText(
        Format("{0} {1}", kFurniture[KindOf(holder.index)], holder.index + 1));
    view.TextUI_Detail->SetText(PriceOf(holder.index));
    const auto icon = view.Object->GetComponentInChildren<ImagePropLibrary>();
    icon->SpriteIndex = KindOf(holder.index);
    icon->Preview();
  };
  grid->ResetItems(kShopCells);
}

void FillQuestions(const Ref<ExpandScrollListAdapter>& list) {
  std::vector<std::shared_ptr<QuestionModel>> models(kQuestionRows);
  // Each row needs a model of its own; a shared one would expand several rows together.
  for (auto& model : models) model = std::make_shared<QuestionModel>();
  // The callback's copy of the vector keeps the models alive after this function returns.
  list->GetCellDataByIndex = [models](int index) { return At(models, index); };

  MakeItemsClickable(*list, [list](const ScrollListItemViewsHolder& holder) {
    const auto model = list->GetCellDataByIndex(holder.index);
    // The state is kept in the model, so a row is still open when it scrolls out and comes back in
    // another holder.
    model->Expanded = !model->Expanded;
    list->ExpandOrFold(holder);
  });
  list->OnUpdateViewsHolder = [list](ViewsHolder& holder) {
    const ItemViewObject& view = ViewOf(holder);
    const Question& question = kQuestions[holder.index % kQuestions.size()];
    view.TextUI_Title->SetText(Format("{0}. {1}", holder.index + 1, question.title));
    view.TextUI_Detail->SetText(question.answer);
    // The height of the open row: a default of 80 and an answer measuring 50 give 130. The answer
    // has to be set before it is measured.
    list->GetCellDataByIndex(holder.index)->NewSize =
        list->params.defaultItemSize + view.TextUI_Detail->Measure(Vertical).preferred;
  };
  list->Initialize();
  list->ResetItems(kQuestionRows);
}

}  // namespace Sample
