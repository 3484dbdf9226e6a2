#pragma once

#include <memory>
#include <optional>

#include "engine/content/asset.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// An authored hierarchy of objects that lies outside every scene and is there to be cloned.
/// `ObjectReader` describes its file.
class Template : public Asset {
 public:
  /// The most objects that one template makes, its own and those of the templates that it names.
  /// Reading one that would make more fails, so that a template cannot hold the player for good.
  static constexpr int kMaxObjects = 100'000;

  static std::shared_ptr<Template> FromFile(const AssetFile& file);

  explicit Template(std::shared_ptr<SceneObject> root);

  /// Its own objects, which are never active in a hierarchy.
  SceneObject& Root() const { return *root_; }
  /// How many objects an instance has.
  int ObjectCount() const { return objects_; }

  Ref<SceneObject> Instantiate(const Ref<SceneObject>& parent = {},
                               std::optional<bool> active = std::nullopt) const {
    return root_->Clone(parent, active);
  }

 private:
  std::shared_ptr<SceneObject> root_;
  int objects_ = 0;
};

}  // namespace Engine
