/*
 * Describes materials to content, builds them from a shader and answers lookups on them.
 * `GetColor` and `MainTexture` both read through `FindProperty`, so a shader's default stands in
 * where the material sets no value.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace Engine {

void Material::Describe(Fields<Material>& fields) {
  fields.Add("shader", &Material::shader);
  fields.Add("properties", &Material::properties);
  fields.Add("keywords", &Material::keywords);
}
ENGINE_REGISTER_TYPE(Material);

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
  auto material = std::make_shared<Material>();
  material->shader = std::move(shader);
  return material;
}

const std::shared_ptr<Material>& Material::Default() {
  // Made on the first call and shared from then on, so a change to it shows wherever it is used.
  static const auto material = Create(Shader::ForSprites());
  return material;
}

bool Material::HasKeyword(std::string_view keyword) const {
  return std::ranges::find(keywords, keyword) != keywords.end();
}

const PropertyBlock::Value* Material::FindProperty(PropertyId id) const {
  const PropertyBlock::Value* own = properties.Find(id);
  // With no shader set, `GetShader` gives the sprite one, so there are still defaults to search.
  return own ? own : GetShader().defaults.Find(id);
}

Color Material::GetColor(PropertyId id) const {
  return Color::From(PropertyBlock::As<Vec4>(FindProperty(id)));
}

std::shared_ptr<Texture> Material::MainTexture() const {
  return PropertyBlock::As<std::shared_ptr<Texture>>(FindProperty("_MainTex"));
}

}  // namespace Engine
