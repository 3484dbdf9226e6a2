#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/skeleton.h"
#include "engine/scene/component.h"

namespace Engine {

/// Plays a `Skeleton` in game time. It draws through the `MeshFilter` and `MeshRenderer` of its
/// object, which it adds where they are missing, so it is sorted, faded and reflected like any
/// mesh.
class SkeletonAnimation : public Component {
 public:
  /// -1 mirrors it.
  float scaleX = 1;

  /// "skeleton", "scaleX", and an "animation" that loops on track 0 from its creation.
  static void Describe(Fields<SkeletonAnimation>& fields);

  /// Starts an animation in place of what the track played, and answers its duration. Higher
  /// tracks override lower ones; one that does not loop stays on its last frame. A name that the
  /// skeleton lacks is a missing-key error.
  float Play(int track, const std::string& animation, bool loops);

  /// In world space. A name that the skeleton lacks is a missing-key error.
  Vec3 BonePosition(const std::string& bone) const;

  void OnLoaded() override;

  /// For the frame loop.
  static void AdvanceAll();

 private:
  struct Track {
    const Skeleton::Animation* animation;
    bool loops;
    float time = 0;
  };

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool RunsInEditMode() const override { return true; }

  void Advance();
  /// From each bone's space to the object's.
  std::vector<Mat4> CurrentBones() const;
  void RebuildMesh();

  std::shared_ptr<Skeleton> skeleton_;
  std::string firstAnimation_;
  std::map<int, Track> tracks_;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace Engine
