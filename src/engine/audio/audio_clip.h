#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/asset.h"

namespace Engine {

/// A sound, read from a WAV file of 16-bit samples in one or two channels.
class AudioClip : public Asset {
 public:
  /// The channels take turns.
  std::vector<std::int16_t> samples;
  int channels = 1;
  int samplesPerSecond = 44'100;

  static std::shared_ptr<AudioClip> FromFile(const AssetFile& file);
};

}  // namespace Engine
