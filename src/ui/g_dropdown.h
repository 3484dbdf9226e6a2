#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/canvas/canvas_group.h"
#include "ui/g_button.h"
#include "ui/pools.h"

namespace Quarn::GameFramework {

/// A button that shows the selected option, and opens a panel with a button for each.
class GDropdown : public Engine::Component {
 public:
  Engine::Ref<GButton> MainButton;
  /// That of the panel; without it the panel never opens.
  Engine::Ref<Engine::CanvasGroup> OptionsCanvasGroup;
  /// Optional.
  Engine::Ref<GButton> CloseButton;
  /// The parent of the option buttons. Its first child is their template.
  Engine::Ref<Engine::Transform> OptionsRoot;
  /// Raised with the selected index, which may be -1.
  Engine::Event<int> OnValueChanged;

  static void Describe(Engine::Fields<GDropdown>& fields);

  const std::vector<std::string>& Options() const { return _options; }
  /// Does not raise the event.
  void SetOptions(std::vector<std::string> options, int selectedIndex);

  /// -1 when nothing is selected.
  int SelectedIndex() const { return _selectedIndex; }
  std::optional<std::string> SelectedOption() const;
  /// An index that names no option selects nothing.
  void SetSelectedIndex(int index, bool fireEvent);

  bool IsOpen() const { return isOpen_; }
  void OpenPanel();
  void ClosePanel();

 private:
  void OnCreate() override { Initialize(); }

  void Initialize();
  void TogglePanel();
  void RebuildOptionButtons();
  void RefreshHighlights() const;
  /// Has a click on `button` run `action`, as long as the dropdown exists.
  void OnClick(const Engine::Ref<GButton>& button, std::function<void()> action);

  std::optional<ComponentPool<GButton>> _optionPool;
  std::vector<Engine::Ref<GButton>> _activeOptions;
  std::vector<std::string> _options;
  int _selectedIndex = -1;
  bool _initialized = false;
  bool isOpen_ = false;
};

}  // namespace Quarn::GameFramework
