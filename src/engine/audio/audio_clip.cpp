/*
 * Decodes a WAV file held in memory through SDL and copies its samples into a new clip.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/error.h"
#include "engine/base/scope_guard.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::FromFile(const AssetFile& file) {
  SDL_AudioSpec format{};
  Uint8* bytes = nullptr;
  Uint32 size = 0;
  SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  // The 1 has SDL close the stream, also when loading fails.
  if (!SDL_LoadWAV_RW(stream, 1, &format, &bytes, &size)) {
    throw Error(ErrorKind::Content, file.path + ": " + SDL_GetError());
  }
  // Frees SDL's buffer on the throw below as well as on return.
  const ScopeGuard release([bytes] { SDL_FreeWAV(bytes); });
  if (format.format != AUDIO_S16SYS || format.channels > 2 || size < 2) {
    throw Error(ErrorKind::Content, file.path + ": expected 16-bit samples in one or two channels");
  }

  auto clip = std::make_shared<AudioClip>();
  clip->channels = format.channels;
  clip->samplesPerSecond = format.freq;
  // The size is in bytes: 8 bytes make 4 samples, or 2 per channel in stereo.
  clip->samples.resize(size / 2);
  std::memcpy(clip->samples.data(), bytes, clip->samples.size() * 2);
  return clip;
}

}  // namespace Engine
