#pragma once

#include "engine/render/gl/program.h"
#include "engine/render/graphics_device.h"

namespace Engine::Gl {

/// Draws with OpenGL ES 3.0, whose context must be current for as long as it lives.
class Device final : public GraphicsDevice {
 public:
  Device();
  ~Device() override;

  void Execute(const DrawList& list) override;
  Image ReadScreen(Vec2i size) override;

 private:
  void UploadGeometry(const DrawList& list) const;
  void BeginPass(const Pass& pass);
  void DrawBatch(const Batch& batch, const Pass& pass);

  unsigned vertexBuffer_ = 0;
  unsigned channelBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  TextureCache textures_;
  AssetCache<Shader, Program> programs_;
};

}  // namespace Engine::Gl
