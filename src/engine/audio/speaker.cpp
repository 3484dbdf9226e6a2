/*
 * Plays sounds through OpenAL, with one voice for each sound started. Play opens the device on
 * first use, drops the voices that have finished and adds a new one. Stop and VoiceCount pick
 * voices by the source that started them. Voices need the device's context, so Close ends them
 * first.
 */
#include "engine/audio/speaker.h"

#include <al.h>
#include <alc.h>

#include <algorithm>
#include <list>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/base/console.h"

namespace Engine::Speaker {
namespace {

class Device {
 public:
  Device()
      : device_(alcOpenDevice(nullptr)),
        context_(device_ ? alcCreateContext(device_, nullptr) : nullptr) {
    if (context_) {
      alcMakeContextCurrent(context_);
    } else {
      Console::Warning("There is no sound device; nothing will be heard.");
    }
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  ~Device() {
    // A context has to be released from current use before it is destroyed.
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

  bool Works() const { return context_ != nullptr; }

 private:
  ALCdevice* device_;
  ALCcontext* context_;
};

class Voice {
 public:
  Voice(const AudioSource& owner, const AudioClip& clip, bool loops) : owner_(&owner) {
    alGenBuffers(1, &buffer_);
    // OpenAL copies the samples here, so the voice does not need the clip afterwards. The size is
    // in bytes, 2 for each sample.
    alBufferData(buffer_, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
                 clip.samplesPerSecond);
    alGenSources(1, &source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    alSourcei(source_, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_GAIN, owner.volume);
    alSourcef(source_, AL_PITCH, owner.pitch);
    alSourcePlay(source_);
  }
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  ~Voice() {
    // The source goes first, since OpenAL refuses to delete a buffer that a source still uses.
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
  }

  // Compares addresses only; the owner is not read after construction.
  bool IsOf(const AudioSource& source) const { return owner_ == &source; }

  bool IsSounding() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

 private:
  const AudioSource* owner_;
  ALuint buffer_ = 0;
  ALuint source_ = 0;
};

std::optional<Device> device;
// A list builds its elements in place and never moves them, as a voice can be neither copied nor
// moved.
std::list<Voice> voices;

}  // namespace

void Play(const AudioSource& source, const AudioClip& clip, bool loops) {
  // The optional is filled even when no device opens, so the attempt and its warning are not
  // repeated for each sound.
  if (!device) device.emplace();
  if (!device->Works()) return;
  voices.remove_if([](const Voice& voice) { return !voice.IsSounding(); });
  voices.emplace_back(source, clip, loops);
}

void Stop(const AudioSource& source) {
  voices.remove_if([&](const Voice& voice) { return voice.IsOf(source); });
}

int VoiceCount(const AudioSource& source) {
  return static_cast<int>(std::ranges::count_if(
      voices, [&](const Voice& voice) { return voice.IsOf(source) && voice.IsSounding(); }));
}

void Close() {
  voices.clear();
  device.reset();
}

}  // namespace Engine::Speaker
