#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/render/sprite.h"

namespace Engine {

/// Sprites that share one texture. "file#name" is one of them.
///
///     {"type": "SpriteAtlas", "texture": "./icons.png",
///      "sprites": {"coin": {"rect": [0, 0, 32, 32]}, "gem": {"rect": [32, 0, 32, 32]}}}
class SpriteAtlas : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;

  static void Describe(Fields<SpriteAtlas>& fields);

  /// Gives its texture to the sprites elsewhere that name it as their "atlas", and raises
  /// `Registered`.
  void Register() const;
  static Event<const SpriteAtlas&>& Registered();
  /// Null unless an atlas of that name is registered and its texture still in use.
  static std::shared_ptr<Texture> RegisteredTexture(const std::string& atlasName);
  bool CanServe(const Sprite& sprite) const { return !name.empty() && sprite.atlas_ == name; }

  std::shared_ptr<Asset> FindSubAsset(const std::string& spriteName) override;
  void OnLoaded() override;
};

}  // namespace Engine
