/*
 * Plays button sounds through one static entry point, which prefers the override to the scene's
 * own click. Creating a component makes it the current instance.
 */
#include "boot/services/scene_audio.h"

#include "engine/base/random.h"
#include "engine/content/fields.h"

namespace Quarn::GameFramework {
namespace {

Engine::Ref<SceneAudio> instance;

}  // namespace

std::function<void(const std::string&)> SceneAudio::SfxOverride;

void SceneAudio::Describe(Engine::Fields<SceneAudio>& fields) {
  fields.Add("Bgm", &SceneAudio::Bgm);
  fields.Add("DefaultClick", &SceneAudio::DefaultClick);
}
ENGINE_REGISTER_TYPE(SceneAudio);

Engine::Ref<SceneAudio> SceneAudio::Instance() { return instance; }

void SceneAudio::PlaySfx(const std::string& sfxName) {
  // Calls a copy, so an override that replaces or clears itself while running stays alive until it
  // returns.
  if (const auto play = SfxOverride) {
    play(sfxName);
  } else if (instance && instance->DefaultClick && instance->DefaultClick->clip) {
    Engine::AudioSource& click = *instance->DefaultClick;
    click.pitch = Engine::Random::Range(0.9F, 1.1F);
    click.PlayOneShot(*click.clip);
  }
}

// A component created later takes the place of the earlier one.
void SceneAudio::OnCreate() { instance = this; }

}  // namespace Quarn::GameFramework
