#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/shader.h"

namespace Engine {

/// A shader with values for its uniforms. Without a "shader" it has the one for sprites.
///
///     {"shader": "builtin:Shaders/Glow", "properties": {"_MainTex": "./glow.png", "_Gain": 2},
///      "keywords": ["_STRAIGHT_ALPHA_INPUT"]}
class Material : public Asset {
 public:
  std::shared_ptr<Shader> shader;
  PropertyBlock properties;
  /// Facts about the material, for code that draws its textures in another way.
  std::vector<std::string> keywords;

  static void Describe(Fields<Material>& fields);
  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
  /// What is drawn with where no material is given.
  static const std::shared_ptr<Material>& Default();

  const Shader& GetShader() const { return shader ? *shader : *Shader::ForSprites(); }
  bool HasKeyword(std::string_view keyword) const;

  /// Its own value, else its shader's default, else null.
  const PropertyBlock::Value* FindProperty(PropertyId id) const;
  bool HasProperty(PropertyId id) const { return FindProperty(id) != nullptr; }
  Color GetColor(PropertyId id) const;
  /// "_MainTex"; null when it has none.
  std::shared_ptr<Texture> MainTexture() const;
};

}  // namespace Engine
