/*
 * Polls `StoryTestStart` each frame and mirrors its state in a label and a restart button.
 */
#include "scenes/storytest/story_test_panel.h"

#include "assets/ver_info.h"
#include "boot/devtools/story_test_start.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene_object.h"
#include "ui/g_button.h"

namespace Quarn::GameFramework {

void StoryTestPanel::Describe(Engine::Fields<StoryTestPanel>& fields) {
  fields.Add("Status", &StoryTestPanel::Status);
  fields.Add("BtnRestart", &StoryTestPanel::BtnRestart);
}
ENGINE_REGISTER_TYPE(StoryTestPanel);

void StoryTestPanel::OnStart() {
  BtnRestart->SetClickFunc([](const Engine::PointerEvent&) { return StoryTestStart::ReStart(); });
}

void StoryTestPanel::OnUpdate() {
  // Until loading is done, the version is not read and the button's object stays inactive, so a
  // restart cannot be clicked early.
  const bool loaded = StoryTestStart::IsInit();
  Status->SetText(loaded ? "资源与模块已加载\n" + VerInfo::GetDisplayVersion() : "加载中……");
  BtnRestart->Owner().SetActive(loaded);
}

}  // namespace Quarn::GameFramework
