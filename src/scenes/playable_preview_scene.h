#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "playables/fur_playable_mock.h"
#include "simbuild/sbs_global_setting_v2.h"

namespace r417::GameCore {

/// Does for a preview scene what an author would do in an editor: it puts the sim-build settings
/// in force, initialises the furniture, and plays the preview again and again.
class PlayablePreviewScene : public Engine::Component {
 public:
  std::shared_ptr<Zelt::SimBuildSystemV2::SBSGlobalSettingV2> settings;
  Engine::Ref<FurPlayableMock> preview;

  static void Describe(Engine::Fields<PlayablePreviewScene>& fields);

 private:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace r417::GameCore
