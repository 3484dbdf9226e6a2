#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace Engine {

/// Plays sounds while it is enabled. Volume and pitch apply to the sounds that start from then on.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playsWhenEnabled = false;
  bool loops = false;
  float volume = 1;
  /// 2 is an octave up and twice as fast.
  float pitch = 1;

  static void Describe(Fields<AudioSource>& fields);

  /// Plays `clip` in place of whatever it was playing.
  void Play();
  /// Plays a sound once, beside whatever it is playing.
  void PlayOneShot(const AudioClip& sound) const;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
