/*
 * Passes a component's clip and settings to the speaker, and stops its voices when it is disabled.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/speaker.h"
#include "engine/content/fields.h"

namespace Engine {

void AudioSource::Describe(Fields<AudioSource>& fields) {
  fields.Add("clip", &AudioSource::clip);
  fields.Add("playsWhenEnabled", &AudioSource::playsWhenEnabled);
  fields.Add("loops", &AudioSource::loops);
  fields.Add("volume", &AudioSource::volume);
  fields.Add("pitch", &AudioSource::pitch);
}
ENGINE_REGISTER_TYPE(AudioSource);

void AudioSource::Play() {
  // Comes before the test, so Play silences the source even when it has no clip or is inactive.
  // One-shots of this source end too.
  Speaker::Stop(*this);
  if (clip && IsActiveAndEnabled()) Speaker::Play(*this, *clip, loops);
}

void AudioSource::PlayOneShot(const AudioClip& sound) const {
  if (IsActiveAndEnabled()) Speaker::Play(*this, sound, false);
}

void AudioSource::OnEnable() {
  if (playsWhenEnabled) Play();
}

void AudioSource::OnDisable() { Speaker::Stop(*this); }

}  // namespace Engine
