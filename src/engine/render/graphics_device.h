#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace Engine {

/// What turns draw lists into pixels. There is at most one, and the scenes work without it.
class GraphicsDevice {
 public:
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;
  virtual ~GraphicsDevice();

  /// Null where nothing is drawn.
  static GraphicsDevice* Current();
  /// The longest side that a texture may have. Without a device, what most phones allow.
  static int MaxTextureSize();

  /// Uploads the textures that are new or changed, and draws.
  virtual void Execute(const DrawList& list) = 0;
  /// What has been drawn to the screen since it was last shown.
  virtual Image ReadScreen(Vec2i size) = 0;

 protected:
  explicit GraphicsDevice(int maxTextureSize);

 private:
  int maxTextureSize_;
};

}  // namespace Engine
