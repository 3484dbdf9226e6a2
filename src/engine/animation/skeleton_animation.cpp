/*
 * Turns the running animations of a skeleton into one mesh of posed quads, rebuilt on each
 * advance. Enabled components sit in a shared list that AdvanceAll walks. For each, Advance moves
 * the track times on, CurrentBones lays the tracks over the rest pose, and RebuildMesh carries the
 * image corners through the resulting matrices. BonePosition takes the same path through
 * CurrentBones, so it follows the current track times.
 */
#include "engine/animation/skeleton_animation.h"

#include <cmath>
#include <utility>

#include "engine/base/active_list.h"
#include "engine/base/format.h"
#include "engine/host/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

ActiveList<SkeletonAnimation> playing;

[[noreturn]] void ThrowMissing(const Skeleton& skeleton, const char* what,
                               const std::string& name) {
  throw Error(ErrorKind::MissingKey,
              Format("the skeleton {0} has no {1} \"{2}\"", skeleton.name, what, name));
}

}  // namespace

ENGINE_REGISTER_TYPE(SkeletonAnimation);

void SkeletonAnimation::Describe(Fields<SkeletonAnimation>& fields) {
  fields.Add("skeleton", &SkeletonAnimation::skeleton_);
  fields.Add("animation", &SkeletonAnimation::firstAnimation_);
  fields.Add("scaleX", &SkeletonAnimation::scaleX);
}

float SkeletonAnimation::Play(int track, const std::string& animation, bool loops) {
  const Skeleton::Animation* found = Require(skeleton_, "the skeleton").FindAnimation(animation);
  if (!found) ThrowMissing(*skeleton_, "animation", animation);
  // Replaces the whole track, so its time goes back to 0 even when the same animation was already
  // playing on it.
  tracks_.insert_or_assign(track, Track{found, loops});
  return found->duration;
}

Vec3 SkeletonAnimation::BonePosition(const std::string& bone) const {
  const std::optional<std::size_t> index = Require(skeleton_, "the skeleton").FindBone(bone);
  if (!index) ThrowMissing(*skeleton_, "bone", bone);
  // Column 3 of a bone's matrix is its translation, which is the bone's origin in the object's
  // space.
  return GetTransform().TransformPoint(Vec3(CurrentBones()[*index][3]));
}

void SkeletonAnimation::OnLoaded() {
  if (Owner().GetScene()) return;  // an animator is driving a field
  tracks_.clear();
  if (!firstAnimation_.empty()) Play(0, firstAnimation_, true);
}

void SkeletonAnimation::AdvanceAll() {
  playing.ForEach([](SkeletonAnimation& animation) { animation.Advance(); });
}

void SkeletonAnimation::OnCreate() {
  if (!skeleton_) return;
  // The filter gets the very mesh that RebuildMesh later changes in place, so it needs no new
  // assignment each frame.
  Owner().GetOrAddComponent<MeshFilter>()->mesh = mesh_;
  Owner().GetOrAddComponent<MeshRenderer>()->materials = skeleton_->Materials();
}

void SkeletonAnimation::OnEnable() {
  if (!skeleton_) return;
  playing.Add(*this);
  RebuildMesh();
}

void SkeletonAnimation::OnDisable() { playing.Remove(*this); }

void SkeletonAnimation::Advance() {
  for (auto& [number, track] : tracks_) {
    const float duration = track.animation->duration;
    track.time += Time::Delta();
    // With a duration of 1, a time of 1.25 wraps to 0.25 when looping and stays at 1 otherwise. A
    // duration of 0 must not reach fmod, which would give NaN.
    track.time = track.loops && duration > 0 ? std::fmod(track.time, duration)
                                             : std::min(track.time, duration);
  }
  RebuildMesh();
}

std::vector<Mat4> SkeletonAnimation::CurrentBones() const {
  Skeleton::Pose pose = skeleton_->RestPose();
  // The map runs in ascending track order, so higher tracks are applied last.
  for (const auto& [number, track] : tracks_) skeleton_->Apply(*track.animation, track.time, pose);
  Mat4 mirror;
  mirror[0].x = scaleX;
  std::vector<Mat4> bones = skeleton_->BoneMatrices(pose);
  for (Mat4& bone : bones) bone = mirror * bone;
  return bones;
}

void SkeletonAnimation::RebuildMesh() {
  const std::vector<Mat4> matrices = CurrentBones();
  std::vector<Vertex> vertices;
  mesh_->subMeshes.clear();
  for (std::size_t i = 0; i < matrices.size(); ++i) {
    const std::shared_ptr<Sprite>& image = skeleton_->Bones()[i].image;
    // A bone without an image adds no submesh, which keeps the submeshes in step with the
    // skeleton's materials.
    if (!image) continue;
    auto& triangles = mesh_->subMeshes.emplace_back(kQuadTriangles.begin(), kQuadTriangles.end());
    // Quad indices count from the quad's own first corner. With 8 vertices already gathered, index
    // 0 becomes 8.
    for (VertexIndex& index : triangles) index += vertices.size();
    for (Vertex corner : image->Vertices()) {
      corner.position = TransformPoint(matrices[i], corner.position);
      vertices.push_back(corner);
    }
  }
  mesh_->SetVertices(std::move(vertices));
}

}  // namespace Engine
