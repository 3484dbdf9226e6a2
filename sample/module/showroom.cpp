/*
 * Builds one popup with several pages of lists and widgets, and adds the button that opens it.
 * BindObjects runs the base binding first, then fills the lists, wires the widgets and connects
 * the tabs, and ends by showing the first page. The lists and the widgets report to the same
 * status label.
 */
#include "showroom.h"

#include "boot/services/cancellation_token_mgr.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "main_view.h"
#include "showroom_lists.h"
#include "showroom_widgets.h"
#include "ui/base_popup.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/prop_libraries.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class ShowroomViewObject : public PopupViewObject {
 public:
  Ref<GButton> Btn_Block;
  Ref<GButton> Btn_Close;
  Ref<Label> TextUI_Status;
  /// Each tab shows the page at its own index.
  Ref<Engine::Transform> Tr_Tabs;
  Ref<Engine::Transform> Tr_Pages;
  Ref<ScrollListAdapter> List_Ledger;
  Ref<ScrollGridAdapter> Grid_Shop;
  Ref<ExpandScrollListAdapter> List_Questions;
  Ref<ComponentRefHub> SubHub_Widgets;

  void BindCrComponents() override {
    Bind(Btn_Block, "Btn_Block");
    Bind(Btn_Close, "Btn_Close");
    Bind(TextUI_Status, "TextUI_Status");
    Bind(Tr_Tabs, "Tr_Tabs");
    Bind(Tr_Pages, "Tr_Pages");
    Bind(List_Ledger, "List_Ledger");
    Bind(Grid_Shop, "Grid_Shop");
    Bind(List_Questions, "List_Questions");
    Bind(SubHub_Widgets, "SubHub_Widgets");
  }
};

class Showroom : public BasePopupOf<ShowroomViewObject> {
 public:
  Ref<GButton> BtnCancel() const override { return ViewObject().Btn_Close; }
  Ref<GButton> BtnBlock() const override { return ViewObject().Btn_Block; }
  bool ClickBlockClose() const override { return true; }

  Task<> BindObjects(Ref<Transform> root) override {
    co_await BasePopupOf::BindObjects(root);
    const ShowroomViewObject& view = ViewObject();
    UIExtensions::SetCanvasUICamera(*view.Object->GetComponent<Canvas>());
    FillLedger(view.List_Ledger, view.TextUI_Status);
    FillShop(view.Grid_Shop, view.TextUI_Status);
    FillQuestions(view.List_Questions);
    WireWidgets(view.SubHub_Widgets, view.TextUI_Status);
    for (const Ref<SceneObject>& tab : view.Tr_Tabs->Owner().Children()) {
      // The index is read at the click rather than captured, so it follows the tab's current place
      // among its siblings.
      tab->GetComponent<GButton>()->SetClickFunc([this, tab](const PointerEvent& /*event*/) {
        ShowPage(tab->SiblingIndex());
        return CompletedTask();
      });
    }
    ShowPage(0);
  }

 private:
  // Goes through all pages, so exactly one is left active whatever was shown before: for page 1 of
  // 3 the looks are 0, 1, 0. Tabs and pages are paired by index, so there must be at least as many
  // tabs as pages.
  void ShowPage(int shown) const {
    const ShowroomViewObject& view = ViewObject();
    for (int page = 0; page < view.Tr_Pages->Owner().ChildCount(); ++page) {
      const SceneObject& tab = view.Tr_Tabs->Owner().Child(page);
      const int look = page == shown ? 1 : 0;
      tab.GetComponent<ImagePropLibrary>()->TintColorIndex = look;
      tab.GetComponent<TextUIPropLibrary>()->FontColorIndex = look;
      view.Tr_Pages->Owner().Child(page).SetActive(page == shown);
    }
    // Replaces whatever a list or widget on the previous page last reported.
    view.TextUI_Status->SetText("拖动或用滚轮浏览");
  }
};

}  // namespace

Task<> InstallShowroom() {
  // The popup is created once, during installation, and every click opens this same object again.
  const auto showroom =
      co_await BasePopup::Create<Showroom>("Assets/Sample/Showroom/Showroom.json", false);
  // A restart cancels the token, and with it the wait for a popup that is gone.
  MainView::AddButton("界面展厅", [showroom] {
    // Each opening gets a token of its own. The task is returned, so the toolbar stays blocked
    // until the popup's Open has ended.
    return showroom->Open(CancellationTokenMgr::GetNew("Sample.Showroom")->Token());
  });
}

}  // namespace Sample
