#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl/asset_cache.h"
#include "engine/render/gl/device_texture.h"

namespace Engine::Gl {

using TextureCache = AssetCache<Texture, DeviceTexture>;

/// The inputs of the vertex stage, by location.
enum Attribute : unsigned { kPosition, kUv, kColor, kUv1, kUv2, kUv3 };

/// A shader, compiled and linked with the engine's vertex stage. One that does not compile is
/// reported to the console, once, and draws nothing.
class Program {
 public:
  explicit Program(const Shader& shader);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  /// The engine's vertex stage, the same for every shader.
  static const char* VertexSource();

  bool IsUsable() const { return usable_; }
  /// Makes it current, with every uniform set from `state`.
  void Use(const DrawState& state, const Mat4& viewProjection, TextureCache& textures) const;

 private:
  struct Uniform {
    PropertyId id;
    int location;
    unsigned type;
    int count;
  };

  static void SetNumbers(const Uniform& uniform, const PropertyBlock::Value* value);
  void AttachStage(unsigned kind, const char* source) const;
  void Link() const;
  void ListUniforms();

  unsigned name_;
  bool usable_ = false;
  int viewProjection_ = -1;
  std::vector<Uniform> numbers_;
  /// By texture unit.
  std::vector<Uniform> samplers_;
};

}  // namespace Engine::Gl
