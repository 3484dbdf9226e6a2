/*
 * Loads a hierarchy of bones with its animations, and turns poses into matrices. FromFile reads
 * the bones first, because the animations are checked against their names. Bones, parents and the
 * entries of a pose share one index, while the materials cover only bones with an image, in the
 * same order. Apply writes an animation into a pose, and BoneMatrices combines each bone of a pose
 * with those above it.
 */
#include "engine/animation/skeleton.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>

#include "engine/content/fields.h"

namespace Engine {
namespace {

// Each step multiplies on the right, so a point is scaled first, then turned, then moved. The
// rotation is in degrees.
Mat4 MatrixOf(const Skeleton::Placement& placement) {
  const Mat4 moved = glm::translate(Mat4(), Vec3(placement.position, 0));
  const Mat4 turned = glm::rotate(moved, glm::radians(placement.rotation), Vec3(0, 0, 1));
  return glm::scale(turned, Vec3(placement.scale, 1));
}

}  // namespace

void Skeleton::Placement::Describe(Fields<Placement>& fields) {
  fields.Add("position", &Placement::position);
  fields.Add("rotation", &Placement::rotation);
  fields.Add("scale", &Placement::scale);
}

void Skeleton::Bone::Describe(Fields<Bone>& fields) {
  fields.Add("name", &Bone::name);
  fields.Add("parent", &Bone::parent);
  fields.Add("image", &Bone::image);
  fields.Include<Placement>();
}

void Skeleton::Motion::Describe(Fields<Motion>& fields) {
  fields.Add("position", &Motion::position);
  fields.Add("rotation", &Motion::rotation);
  fields.Add("scale", &Motion::scale);
}

void Skeleton::Animation::Describe(Fields<Animation>& fields) {
  fields.Add("duration", &Animation::duration);
  fields.Add("bones", &Animation::bones);
}

std::shared_ptr<Skeleton> Skeleton::FromFile(const AssetFile& file) {
  const AuthoredValue top = AuthoredValue::Parse(file);
  top.AllowOnly({"bones", "animations"});
  auto skeleton = std::make_shared<Skeleton>();
  skeleton->ReadBones(top.Member("bones"));
  if (const auto animations = top.Find("animations")) skeleton->ReadAnimations(*animations);
  return skeleton;
}

void Skeleton::ReadBones(const AuthoredValue& records) {
  // All bones are read before any parent is looked up, so a child may stand before its parent in
  // the file.
  ReadAuthored(records, bones_);
  const AuthoredItems places = records.Items();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Bone& bone = bones_[i];
    // FindBone answers the first bone of a name, so a different index means that an earlier bone
    // already has it.
    if (bone.name.empty() || FindBone(bone.name) != i) {
      places[i].Fail("a bone needs a name of its own");
    }
    // A root names no parent and gets no index, which is where every walk up the hierarchy ends.
    parents_.push_back(FindBone(bone.parent));
    if (!bone.parent.empty() && !parents_[i]) {
      places[i].Fail("unknown bone \"" + bone.parent + "\"");
    }
    if (!bone.image) continue;
    materials_.push_back(Material::Create(nullptr));
    materials_.back()->properties.Set("_MainTex", bone.image->GetTexture());
  }
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // Without a cycle a walk upward takes fewer steps than there are bones. Two bones that name
    // each other fail at the third step. BoneMatrices follows the same links with no limit, so a
    // cycle let through here would keep it looping forever.
    std::size_t steps = 0;
    for (auto above = parents_[i]; above; above = parents_[*above]) {
      if (++steps > bones_.size()) places[i].Fail("its parents form a cycle");
    }
  }
}

void Skeleton::ReadAnimations(const AuthoredValue& records) {
  for (const auto& [animationName, record] : records.Members()) {
    const Animation& animation = animations_[animationName] = ReadAs<Animation>(record);
    for (const auto& [bone, motion] : animation.bones) {
      // Apply looks for motions by the names of the bones, so a misspelt name would otherwise just
      // have no effect.
      if (!FindBone(bone)) record.Member("bones").Fail("unknown bone \"" + bone + "\"");
    }
  }
}

std::optional<std::size_t> Skeleton::FindBone(const std::string& boneName) const {
  const auto found = std::ranges::find(bones_, boneName, &Bone::name);
  if (found == bones_.end()) return std::nullopt;
  return found - bones_.begin();
}

const Skeleton::Animation* Skeleton::FindAnimation(const std::string& animationName) const {
  const auto found = animations_.find(animationName);
  // The pointer leads into the skeleton's own table, so it must not outlive the skeleton.
  return found == animations_.end() ? nullptr : &found->second;
}

void Skeleton::Apply(const Animation& animation, float time, Pose& pose) const {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Bone& rest = bones_[i];
    const auto found = animation.bones.find(rest.name);
    // A bone without a motion, like a part without a curve below, keeps what the pose already
    // holds. For the rest placement, the caller has to put it into the pose beforehand.
    if (found == animation.bones.end()) continue;
    const Motion& motion = found->second;
    Placement& placement = pose.at(i);
    // Curves are relative to the rest placement: position and rotation are added, scale is
    // multiplied. A rest rotation of 30 with a sample of 15 gives 45; a rest scale of 2 with a
    // sample of 0.5 gives 1.
    if (motion.position) placement.position = rest.position + Vec2(motion.position->Sample(time));
    if (motion.rotation) placement.rotation = rest.rotation + motion.rotation->Evaluate(time);
    if (motion.scale) placement.scale = rest.scale * Vec2(motion.scale->Sample(time));
  }
}

std::vector<Mat4> Skeleton::BoneMatrices(const Pose& pose) const {
  std::vector<Mat4> local(pose.size());
  std::ranges::transform(pose, local.begin(), MatrixOf);
  // The local matrices stay unchanged beside the results, so the bones can be worked through in
  // any order.
  std::vector<Mat4> matrices = local;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    for (auto above = parents_[i]; above; above = parents_[*above]) {
      // Parents go on the left, the nearest first: a hand on an arm on a body becomes body * arm *
      // hand. Taking the arm from `matrices` instead could count the body twice.
      matrices.at(i) = local.at(*above) * matrices.at(i);
    }
  }
  return matrices;
}

}  // namespace Engine
