#pragma once

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Plays the buttons' click sound until the hot-update code routes it elsewhere.
class SceneAudio : public Engine::Component {
 public:
  /// When set, every button sound goes here, by name.
  static std::function<void(const std::string& sfxName)> SfxOverride;

  /// The start-up music, which plays by itself; the hot-update code takes it over.
  Engine::Ref<Engine::AudioSource> Bgm;
  Engine::Ref<Engine::AudioSource> DefaultClick;

  static void Describe(Engine::Fields<SceneAudio>& fields);

  /// The last one created.
  static Engine::Ref<SceneAudio> Instance();
  /// Without an override it plays the default click, whatever the name, if there is one.
  static void PlaySfx(const std::string& sfxName);

 private:
  void OnCreate() override;
};

}  // namespace Quarn::GameFramework
