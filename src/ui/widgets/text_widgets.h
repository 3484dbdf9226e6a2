#pragma once

#include <string>
#include <vector>

#include "engine/canvas/label.h"
#include "engine/canvas/pointer_event.h"

// Each of these works on the label of its own object.

namespace Quarn::GameFramework {

/// Shows a text with a larger first character.
class CapitalizedLabel : public Engine::Component {
 public:
  int capitalSize = 0;

  static void Describe(Engine::Fields<CapitalizedLabel>& fields);

  Engine::Ref<Engine::Label> TargetTextUI();
  /// A text of fewer than two code points changes nothing.
  void SetText(const std::string& text);

 private:
  Engine::Ref<Engine::Label> label_;
};

/// Shows an authored composite format, filled with arguments.
class TextTemplate : public Engine::Component {
 public:
  std::string TemplateText;

  static void Describe(Engine::Fields<TextTemplate>& fields);

  Engine::Ref<Engine::Label> TargetText();
  /// No arguments change nothing.
  void SetText(const std::vector<std::string>& args);

 private:
  Engine::Ref<Engine::Label> label_;
};

/// Opens the id of a clicked link as an address, in the system's browser.
class HyperLinkText : public Engine::Component, public Engine::IPointerClickHandler {
 private:
  void OnCreate() override;
  void OnPointerClick(Engine::PointerEvent& event) override;

  Engine::Ref<Engine::Label> label_;
};

}  // namespace Quarn::GameFramework
