#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/texture.h"

namespace Engine::Gl {

/// A texture's copy on the device, and the framebuffer that draws into it.
class DeviceTexture {
 public:
  explicit DeviceTexture(const Texture& source);
  DeviceTexture(const DeviceTexture&) = delete;
  DeviceTexture& operator=(const DeviceTexture&) = delete;
  ~DeviceTexture();

  /// Binds it to the active texture unit, brought up to date with its source.
  void Bind();
  void BindAsTarget();

 private:
  void Upload() const;
  void SetSampling() const;

  const Texture& source_;
  unsigned kind_;
  unsigned name_ = 0;
  unsigned framebuffer_ = 0;
  std::optional<std::uint64_t> uploadedRevision_;
};

}  // namespace Engine::Gl
