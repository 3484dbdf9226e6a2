/*
 * Loads the main view, fills in its version text and restart button, and makes toolbar buttons by
 * cloning a template. The view is kept in one file-wide pointer, so Open must have finished before
 * the first NewButton.
 */
#include "main_view.h"

#include "assets/asset_loader.h"
#include "assets/ver_info.h"
#include "boot/game_loop_runner.h"
#include "engine/canvas/label.h"
#include "ui/view_object.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class MainViewObject : public UIViewObject {
 public:
  Ref<Label> TextUI_Version;
  Ref<GButton> Btn_Restart;
  /// Inactive; the toolbar's buttons are its clones.
  Ref<GButton> Btn_Tool;

  void BindCrComponents() override {
    Bind(TextUI_Version, "TextUI_Version");
    Bind(Btn_Restart, "Btn_Restart");
    Bind(Btn_Tool, "Btn_Tool");
  }
};

std::shared_ptr<MainViewObject> view;

Task<> Restart(PointerEvent /*event*/) {
  GameLoopRunner::Instance->RestartInGame();
  co_return;
}

}  // namespace

Task<> MainView::Open() {
  view = MakeViewObject<MainViewObject>(
      co_await AssetLoader::InstantiateRootObject("Assets/Sample/MainView/MainView.json"));
  view->TextUI_Version->SetText(VerInfo::GetDisplayVersion());
  view->Btn_Restart->SetClickFunc(Restart);
}

Ref<GButton> MainView::NewButton(const std::string& caption) {
  const SceneObject& original = Require(view, "the main view").Btn_Tool->Owner();
  // The parent is switched on with each button, so the toolbar shows as soon as it has one.
  original.Parent()->SetActive(true);
  // The template is inactive, so its clone has to be made active explicitly.
  const Ref<SceneObject> button = original.Clone(original.Parent(), /*active=*/true);
  button->name = caption;
  button->GetComponentInChildren<Label>()->SetText(caption);
  return button->GetComponent<GButton>();
}

}  // namespace Sample
