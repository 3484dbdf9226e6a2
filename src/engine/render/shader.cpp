/*
 * Makes shaders from source text, finds them by name and checks them once loaded. The two built-in
 * ones are made at their first use and then shared by all callers, so a change to their defaults
 * reaches everything that uses them.
 */
#include "engine/render/shader.h"

#include "engine/base/error.h"
#include "engine/content/asset_source.h"

namespace Engine {
namespace {

// The bias prefers the larger of two mipmap levels, which keeps reduced art and text crisp.
constexpr const char* kSpriteSource = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in highp vec2 v_uv;
in vec4 v_color;
out vec4 color;
void main() { color = texture(_MainTex, v_uv, -0.5) * v_color * _Color; }
)";

// Only the fragments that survive the discard belong to the mask, so the colour written does not
// matter to its shape. With a cutoff of 0.2, an alpha of 0.2 is kept.
constexpr const char* kMaskSource = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform float _Cutoff;
in highp vec2 v_uv;
out vec4 color;
void main() {
  if (texture(_MainTex, v_uv).a < _Cutoff) discard;
  color = vec4(0.0);
}
)";

}  // namespace

void Shader::Describe(Fields<Shader>& fields) {
  fields.Add("fragment", &Shader::fragment_);
  fields.Add("blend", &Shader::blend);
  fields.Add("properties", &Shader::defaults);
}
ENGINE_REGISTER_TYPE(Shader);

// Leaves the blend at Alpha and the defaults empty; a caller that needs others sets them
// afterwards.
std::shared_ptr<Shader> Shader::Create(std::string name, std::string fragmentSource) {
  auto shader = std::make_shared<Shader>();
  shader->name = std::move(name);
  shader->fragment_ = std::make_shared<TextAsset>();
  shader->fragment_->bytes = std::move(fragmentSource);
  return shader;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  // The built-in shaders come first, so a resource of the same name is not reached through here.
  for (const auto& own : {ForSprites(), ForMasks()}) {
    if (own->name == name) return own;
  }
  const std::string path = "Shaders/" + name + ".json";
  return BuiltInResources().Contains(path) ? BuiltInResources().Load<Shader>(path) : nullptr;
}

const std::shared_ptr<Shader>& Shader::ForSprites() {
  static const auto shader = [] {
    auto made = Create("Sprites/Default", kSpriteSource);
    made->defaults.Set("_MainTex", Texture::White());
    made->defaults.Set("_Color", Color::White());
    return made;
  }();
  return shader;
}

const std::shared_ptr<Shader>& Shader::ForMasks() {
  // Has no default for "_Cutoff"; SpriteMask sets it in its property block at each draw.
  static const auto shader = Create("Sprites/Mask", kMaskSource);
  return shader;
}

void Shader::OnLoaded() {
  // Called for its check alone: the fragment stage must be there before its name is read below.
  FragmentSource();
  if (name.empty()) name = fragment_->name;
}

const std::string& Shader::FragmentSource() const {
  return Require(fragment_, "the shader's fragment stage").bytes;
}

}  // namespace Engine
