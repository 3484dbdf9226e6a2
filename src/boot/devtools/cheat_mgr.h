#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "ui/g_button.h"

namespace Engine {
class Canvas;
class Template;
}  // namespace Engine

namespace Quarn::GameFramework {

/// A panel of debug buttons, filled by the hot-update code and toggled by the right mouse button.
class CheatMgr : public Engine::Component {
 public:
  /// Has a `GButton`, and a label below it.
  std::shared_ptr<Engine::Template> BtnTemplate;
  /// For the hot-update code.
  std::shared_ptr<Engine::Template> InputTemplate;
  Engine::Ref<Engine::Transform> ComponentsRoot;
  Engine::Ref<Engine::Canvas> Canvas;

  static void Describe(Engine::Fields<CheatMgr>& fields);

  /// The last one created.
  static const Engine::Ref<CheatMgr>& Instance();
  /// An error without an `Instance`.
  static void AddBtn(const std::string& name, const std::string& txt, GButton::ClickFunc clickFunc);
  static void ClearAll();

 private:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace Quarn::GameFramework
