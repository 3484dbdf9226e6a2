#pragma once

namespace Engine {

class AudioClip;
class AudioSource;

/// The sound device, opened when the first sound plays. Without one there is a warning, and
/// silence.
namespace Speaker {

/// Starts a voice with the source's present volume and pitch, beside those that are sounding.
void Play(const AudioSource& source, const AudioClip& clip, bool loops);
void Stop(const AudioSource& source);
int VoiceCount(const AudioSource& source);

/// For the frame loop.
void Close();

}  // namespace Speaker
}  // namespace Engine
