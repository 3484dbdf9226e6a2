/*
 * Keeps a caption button and a panel of pooled option buttons in step with one list of strings and
 * one selected index. Setting the options rebuilds the buttons and then selects; a click on an
 * option selects it, raises the event and closes the panel. Both public setters run the one-time
 * setup first, so they also work before the component's own creation callback.
 */
#include "ui/g_dropdown.h"

#include <utility>

#include "engine/canvas/label.h"
#include "ui/ui_extensions.h"
#include "ui/ui_state_controller.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

void SetCaption(const Ref<GButton>& button, const std::string& text) {
  if (!button || button->RelatedTexts.empty()) return;
  if (const Ref<Label> caption = button->RelatedTexts.front()) caption->SetText(text);
}

}  // namespace

void GDropdown::Describe(Fields<GDropdown>& fields) {
  fields.Add("MainButton", &GDropdown::MainButton);
  fields.Add("OptionsCanvasGroup", &GDropdown::OptionsCanvasGroup);
  fields.Add("CloseButton", &GDropdown::CloseButton);
  fields.Add("OptionsRoot", &GDropdown::OptionsRoot);
}
ENGINE_REGISTER_TYPE(GDropdown);

void GDropdown::Initialize() {
  // The flag is set before the body runs, so the setup happens once whether OnCreate or a setter
  // gets here first. A second run would replace the pool and shut an open panel.
  if (std::exchange(_initialized, true)) return;
  OnClick(MainButton, [this] { TogglePanel(); });
  OnClick(CloseButton, [this] { ClosePanel(); });
  _optionPool.emplace(OptionsRoot);
  if (OptionsCanvasGroup) UIExtensions::Hide(*OptionsCanvasGroup);
  isOpen_ = false;
  OptionsRoot->Owner().SetActive(false);
}

void GDropdown::OnClick(const Ref<GButton>& button, std::function<void()> action) {
  if (!button) return;
  // The handler tests its own reference first, because `action` captures a bare `this` and the
  // button may outlive the dropdown.
  button->SetClickFunc(
      [self = Ref(this), action = std::move(action)](const PointerEvent& /*event*/) {
        if (self) action();
        return CompletedTask();
      });
}

void GDropdown::SetOptions(std::vector<std::string> options, int selectedIndex) {
  Initialize();
  _options = std::move(options);
  RebuildOptionButtons();
  SetSelectedIndex(selectedIndex, false);
}

void GDropdown::RebuildOptionButtons() {
  if (!_optionPool) return;
  _optionPool->RecycleAll();
  _activeOptions.clear();
  for (int i = 0; i < std::ssize(_options); ++i) {
    const Ref<GButton> button = _optionPool->GetOne();
    // Buttons need not leave the pool in sibling order, so each is moved to the end, which leaves
    // them in the order of the options.
    button->Owner().SetSiblingIndex(button->Owner().Parent()->ChildCount() - 1);
    OnClick(button, [this, i] {
      SetSelectedIndex(i, true);
      ClosePanel();
    });
    SetCaption(button, At(_options, i));
    _activeOptions.push_back(button);
  }
}

std::optional<std::string> GDropdown::SelectedOption() const {
  return _selectedIndex < 0 ? std::nullopt : std::optional(At(_options, _selectedIndex));
}

void GDropdown::SetSelectedIndex(int index, bool fireEvent) {
  Initialize();
  // With three options, 0 to 2 are kept, while 3 or -5 becomes -1, which empties the caption and
  // highlights no option.
  _selectedIndex = index >= 0 && index < std::ssize(_options) ? index : -1;
  SetCaption(MainButton, SelectedOption().value_or(""));
  RefreshHighlights();
  if (fireEvent) OnValueChanged.Raise(_selectedIndex);
}

void GDropdown::RefreshHighlights() const {
  for (int i = 0; i < std::ssize(_activeOptions); ++i) {
    const Ref<UIStateController> state = _activeOptions[i]->StateController;
    if (state) state->SetSelection(i == _selectedIndex);
  }
}

void GDropdown::TogglePanel() {
  if (isOpen_) {
    ClosePanel();
  } else {
    OpenPanel();
  }
}

void GDropdown::OpenPanel() {
  if (!OptionsCanvasGroup) return;
  UIExtensions::Show(*OptionsCanvasGroup);
  isOpen_ = true;
  OptionsRoot->Owner().SetActive(true);
  RefreshHighlights();
}

void GDropdown::ClosePanel() {
  if (!OptionsCanvasGroup) return;
  UIExtensions::Hide(*OptionsCanvasGroup);
  isOpen_ = false;
  OptionsRoot->Owner().SetActive(false);
}

}  // namespace Quarn::GameFramework
