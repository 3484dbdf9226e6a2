/*
 * Keeps the newest panel in a static reference, through which the static methods add buttons to it
 * or empty it. The component's own update only shows and hides the canvas.
 */
#include "boot/devtools/cheat_mgr.h"

#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/host/host.h"
#include "engine/scene/template.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

Ref<CheatMgr> instance;

}  // namespace

void CheatMgr::Describe(Fields<CheatMgr>& fields) {
  fields.Add("BtnTemplate", &CheatMgr::BtnTemplate);
  fields.Add("InputTemplate", &CheatMgr::InputTemplate);
  fields.Add("ComponentsRoot", &CheatMgr::ComponentsRoot);
  fields.Add("Canvas", &CheatMgr::Canvas);
}
ENGINE_REGISTER_TYPE(CheatMgr);

const Ref<CheatMgr>& CheatMgr::Instance() { return instance; }

void CheatMgr::AddBtn(const std::string& name, const std::string& txt,
                      GButton::ClickFunc clickFunc) {
  // The copy is placed below the owner of `ComponentsRoot`, where `ClearAll` finds it again.
  const Ref<SceneObject> button =
      Require(instance->BtnTemplate, "BtnTemplate").Instantiate(instance->ComponentsRoot->Owner());
  button->name = name;
  // Searches inactive objects too, so a template whose label is hidden still gets its text.
  button->GetComponentInChildren<Label>(Search::IncludeInactive)->SetText(txt);
  button->GetComponent<GButton>()->SetClickFunc(std::move(clickFunc));
}

void CheatMgr::ClearAll() {
  if (!instance) return;
  for (const auto& child : instance->ComponentsRoot->Owner().Children()) child->Destroy();
}

void CheatMgr::OnCreate() { instance = this; }

void CheatMgr::OnUpdate() {
  const std::optional<Mouse>& mouse = TheHost().input.mouse;
  // Reacts to the release and not to the held button, so one click toggles once. Without a mouse
  // nothing happens.
  if (!mouse || !mouse->right.releasedThisFrame) return;
  Canvas->Owner().SetActive(!Canvas->Owner().ActiveSelf());
}

}  // namespace Quarn::GameFramework
