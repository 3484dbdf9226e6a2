/*
 * Shares one texture among sprites in two ways: OnLoaded hands it to the atlas's own sprites,
 * while Register publishes it by name for sprites elsewhere, which fetch it through
 * RegisteredTexture.
 */
#include "engine/render/sprite_atlas.h"

#include "engine/base/error.h"
#include "engine/content/fields.h"

namespace Engine {
namespace {

// Weak, so that being registered does not keep a texture in memory.
std::map<std::string, std::weak_ptr<Texture>> registeredTextures;

}  // namespace

void SpriteAtlas::Describe(Fields<SpriteAtlas>& fields) {
  fields.Add("texture", &SpriteAtlas::texture);
  fields.Add("sprites", &SpriteAtlas::sprites);
}
ENGINE_REGISTER_TYPE(SpriteAtlas);

void SpriteAtlas::Register() const {
  // Stored before the event is raised, so that a listener can already look the texture up. An
  // earlier atlas of the same name is replaced.
  registeredTextures[name] = texture;
  Registered().Raise(*this);
}

Event<const SpriteAtlas&>& SpriteAtlas::Registered() {
  static Event<const SpriteAtlas&> event;
  return event;
}

std::shared_ptr<Texture> SpriteAtlas::RegisteredTexture(const std::string& atlasName) {
  const auto found = registeredTextures.find(atlasName);
  return found == registeredTextures.end() ? nullptr : found->second.lock();
}

std::shared_ptr<Asset> SpriteAtlas::FindSubAsset(const std::string& spriteName) {
  const auto found = sprites.find(spriteName);
  return found == sprites.end() ? nullptr : found->second;
}

void SpriteAtlas::OnLoaded() {
  for (const auto& [spriteName, sprite] : sprites) {
    Require(sprite, spriteName).name = spriteName;
    sprite->texture_ = texture;
  }
}

}  // namespace Engine
