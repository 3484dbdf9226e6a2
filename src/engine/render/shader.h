#pragma once

#include <memory>
#include <string>

#include "engine/render/property_block.h"

namespace Engine {

/// How the colour that a shader answers is laid over what is there.
enum class BlendMode { Alpha, Premultiplied };
ENGINE_ENUM_NAMES(BlendMode, Alpha, Premultiplied);

/// A fragment stage in GLSL ES 3.00, with the defaults of its uniforms:
///
///     {"fragment": "./water.frag", "blend": "Alpha", "properties": {"_Color": "#ffffff"}}
///
/// The engine's vertex stage hands it `vec2 v_uv`, `vec4 v_color`, `vec3 v_world` and the further
/// channels `vec4 v_uv1` to `v_uv3`. Its uniforms are floats, vectors, arrays of `vec4`, and
/// samplers of textures or texture arrays. One that nothing sets is zero, or a white texture.
class Shader : public Asset {
 public:
  BlendMode blend = BlendMode::Alpha;
  PropertyBlock defaults;

  static void Describe(Fields<Shader>& fields);
  static std::shared_ptr<Shader> Create(std::string name, std::string fragmentSource);

  /// One of the engine's, or the built-in resource "Shaders/<name>"; null when there is neither.
  static std::shared_ptr<Shader> Find(const std::string& name);
  /// "Sprites/Default": the texture "_MainTex" times the vertex colour times "_Color".
  static const std::shared_ptr<Shader>& ForSprites();
  /// "Sprites/Mask": keeps what has an alpha of "_Cutoff" or more in "_MainTex".
  static const std::shared_ptr<Shader>& ForMasks();

  const std::string& FragmentSource() const;

  /// One that is written in place takes the name of its fragment stage's file.
  void OnLoaded() override;

 private:
  std::shared_ptr<TextAsset> fragment_;
};

}  // namespace Engine
