#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/content/asset.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace Engine {

/// Bones that carry images, and named animations that move them. The bones are listed from the
/// back to the front. An animation's position and rotation add to a bone's own, and its scale
/// multiplies; angles are in degrees, anticlockwise.
///
///     {"bones": [{"name": "body", "position": [0, 0.2], "image": "./body.svg"},
///                {"name": "arm", "parent": "body", "rotation": 10, "image": "./arm.svg"}],
///      "animations": {"wave": {"duration": 1, "bones": {
///        "arm": {"rotation": {"ease": "InOut", "keys": [[0, 0], [0.5, 40], [1, 0]]}}}}}}
class Skeleton : public Asset {
 public:
  /// A bone relative to its parent.
  struct Placement {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1};

    static void Describe(Fields<Placement>& fields);
  };

  struct Bone : Placement {
    std::string name;
    std::string parent;
    std::shared_ptr<Sprite> image;

    static void Describe(Fields<Bone>& fields);
  };

  /// What an animation does to one bone. Where it has no curve it leaves the bone alone.
  struct Motion {
    std::optional<Curve> position;
    std::optional<Curve> rotation;
    std::optional<Curve> scale;

    static void Describe(Fields<Motion>& fields);
  };

  struct Animation {
    /// In seconds.
    float duration = 0;
    std::map<std::string, Motion> bones;

    static void Describe(Fields<Animation>& fields);
  };

  /// A placement for each bone.
  using Pose = std::vector<Placement>;

  static std::shared_ptr<Skeleton> FromFile(const AssetFile& file);

  const std::vector<Bone>& Bones() const { return bones_; }
  /// One for each bone that has an image.
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
  std::optional<std::size_t> FindBone(const std::string& boneName) const;
  /// Null when there is none of that name.
  const Animation* FindAnimation(const std::string& animationName) const;

  Pose RestPose() const { return {bones_.begin(), bones_.end()}; }
  void Apply(const Animation& animation, float time, Pose& pose) const;
  /// From each bone's space to the skeleton's.
  std::vector<Mat4> BoneMatrices(const Pose& pose) const;

 private:
  void ReadBones(const AuthoredValue& records);
  void ReadAnimations(const AuthoredValue& records);

  std::vector<Bone> bones_;
  std::vector<std::optional<std::size_t>> parents_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::map<std::string, Animation> animations_;
};

}  // namespace Engine
