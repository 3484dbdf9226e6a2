/*
 * Starts the preview once, then polls its behavior agent from the frame update to decide on a
 * replay.
 */
#include "scenes/playable_preview_scene.h"

#include "engine/scene/scene_object.h"

namespace r417::GameCore {

ENGINE_REGISTER_TYPE(PlayablePreviewScene);

void PlayablePreviewScene::Describe(Engine::Fields<PlayablePreviewScene>& fields) {
  fields.Add("settings", &PlayablePreviewScene::settings);
  fields.Add("preview", &PlayablePreviewScene::preview);
}

void PlayablePreviewScene::OnStart() {
  Zelt::SimBuildSystemV2::SBSGlobalSettingV2::Instance = settings;
  preview->TargetEntity->RuntimeInit();
  preview->Play();
}

void PlayablePreviewScene::OnUpdate() {
  // The agent is looked up each frame and may be absent. Only Success replays, so a graph that
  // ends in failure is not restarted from here.
  const auto agent = preview->Owner().GetComponent<Engine::BehaviorAgent>();
  if (agent && agent->Status() == Engine::NodeStatus::Success) preview->Play();
}

}  // namespace r417::GameCore
