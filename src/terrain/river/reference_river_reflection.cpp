/*
 * Renders mirrored copies of the source objects into a texture that the water chunks then sample.
 * In the late update Capture finds the visible part of the water, sizes the texture to it and
 * records one draw per sprite or submesh. The surface is then told to refill its properties, which
 * calls back into Apply for the texture and its place. The capture bounds have to be set before
 * mirrored sources are drawn, because they decide what is skipped.
 */
#include "terrain/river/reference_river_reflection.h"

#include <algorithm>
#include <cmath>

#include "boot/services/camera_mgr.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"
#include "terrain/river/reference_river_surface.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::CameraMgr;

namespace {

constexpr float kThinnestWater = 0.01F;
constexpr float kViewMargin = 0.5F;
// Far enough along z that sources standing before or behind the water plane are still captured.
constexpr float kHalfDepth = 100;
constexpr float kDefaultStretch = 0.8F;
constexpr float kNoFade = 10000;
constexpr int kLeastWidth = 256;
constexpr int kLeastHeight = 128;
constexpr int kLongestSide = 2048;

/// Takes y to footY - stretch * (y - footY).
Mat4 MirrorAbout(float footY, float stretch) {
  // With footY 2 and stretch 0.5, a point at y 4 goes to -0.5 * 4 + 2 * 1.5 = 1: two above the
  // line becomes one below it.
  Mat4 mirror;
  mirror[1].y = -stretch;
  mirror[3].y = footY * (1 + stretch);
  return mirror;
}

/// Around what the corners of the camera's view meet on the plane at `z`; nothing if none does.
std::optional<Bounds> ViewOnPlane(const Camera& camera, float z) {
  std::optional<Bounds> view;
  for (const Vec3i& corner : SBSDualGrid::CornerOffsets) {
    const Ray ray = camera.ViewportPointToRay(Vec2(corner));
    // A ray almost parallel to the plane would divide by nearly zero; one that meets it behind the
    // camera is dropped below.
    if (std::abs(ray.direction.z) < 1e-6F) continue;
    const float distance = (z - ray.origin.z) / ray.direction.z;
    if (distance < 0) continue;
    const Bounds hit = Bounds::Around(ray.origin + ray.direction * distance, Vec3(2 * kViewMargin));
    if (!view) view = hit;
    view->Encapsulate(hit);
  }
  return view;
}

/// The enabled renderers on and below an object, the lowest order first.
std::multimap<int, Ref<Renderer>> RenderersInOrder(SceneObject& root) {
  // The key is the sorting order alone. A multimap keeps equal keys in the order of insertion, so
  // renderers that tie stay in the order in which they were found.
  std::multimap<int, Ref<Renderer>> ordered;
  for (const Ref<Renderer>& renderer : root.GetComponentsInChildren<Renderer>()) {
    if (renderer->Enabled()) ordered.emplace(renderer->sortingOrder, renderer);
  }
  return ordered;
}

std::shared_ptr<Mesh> MeshOf(const Sprite& sprite) {
  const auto vertices = sprite.Vertices();
  const auto triangles = Sprite::Triangles();
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "River sprite reflection mesh";
  mesh->Set({vertices.begin(), vertices.end()}, {triangles.begin(), triangles.end()});
  return mesh;
}

}  // namespace

void ReferenceRiverReflection::Source::Describe(Fields<Source>& fields) {
  fields.Add("Root", &Source::Root);
  fields.Add("FootOffset", &Source::FootOffset);
}

void ReferenceRiverReflection::Describe(Fields<ReferenceRiverReflection>& fields) {
  fields.Add("Sources", &ReferenceRiverReflection::Sources);
  fields.Add("CaptureShader", &ReferenceRiverReflection::CaptureShader);
  fields.Add("CaptureCamera", &ReferenceRiverReflection::CaptureCamera);
  fields.Add("Resolution", &ReferenceRiverReflection::Resolution);
}
ENGINE_REGISTER_TYPE(ReferenceRiverReflection);

void ReferenceRiverReflection::Capture() {
  if (!IsActiveAndEnabled()) return;
  const std::optional<Bounds> area = CaptureArea();
  if (!area) {
    // Without a texture, Apply reports that no reflection is ready, so the water does not go on
    // showing an old one.
    texture_.reset();
    return;
  }
  captureBounds_ = {area->min - Vec3(0, 0, kHalfDepth), area->max + Vec3(0, 0, kHalfDepth)};
  if (!EnsureMaterial()) return;
  EnsureTexture(area->Size());
  rect_ = ShaderRect(area->min, area->Size());

  // The projection spans the same area as the rectangle given to the shader, so a world position
  // in the water finds its own texel.
  CommandBuffer buffer{.name = "River live mesh reflection",
                       .target = texture_,
                       .clear = Color{},
                       .viewProjection = OrthographicProjection(
                           {{Vec2(area->min), -kHalfDepth}, {Vec2(area->max), kHalfDepth}})};
  DrawSources(buffer, true);
  buffer.Execute();
}

void ReferenceRiverReflection::DrawSources(CommandBuffer& commandBuffer, bool reflected) {
  const auto setting = Surface().Setting;
  if (!EnsureMaterial()) return;
  for (const Source& source : Sources) {
    // A source may have lost its root, or be switched off through a parent; neither stops the
    // others.
    if (!source.Root || !source.Root->Owner().ActiveInHierarchy()) continue;
    const float footY = source.Root->Position().y + source.FootOffset;
    const Mat4 mirror =
        reflected ? MirrorAbout(footY, setting ? setting->ReflectionStretch : kDefaultStretch)
                  : Mat4();
    MeshDraw draw{.material = material_};
    draw.properties.Set("_FootY", footY);
    draw.properties.Set("_Reflected", reflected ? 1.0F : 0.0F);
    draw.properties.Set("_FadeDistance",
                        reflected && setting ? setting->ReflectionFadeDistance : kNoFade);

    for (const auto& [order, renderer] : RenderersInOrder(source.Root->Owner())) {
      // The mirrored bounds are tested, not the real ones: an object outside the captured area can
      // still reflect into it, and one inside may not.
      if (reflected && !renderer->WorldBounds().Transformed(mirror).Overlaps(captureBounds_)) {
        continue;
      }
      // The mirror comes last, after the move to world space, because the foot line is a world
      // height.
      draw.transform = mirror * renderer->GetTransform().LocalToWorld();
      if (const Ref<SpriteRenderer> sprite = renderer.As<SpriteRenderer>()) {
        DrawSprite(commandBuffer, *sprite, draw);
      } else {
        DrawMesh(commandBuffer, *renderer, draw);
      }
    }
  }
}

// The flag is set in both cases. The texture and rectangle are left out when it is zero, so a
// shader has to check it first.
void ReferenceRiverReflection::Apply(PropertyBlock& block) const {
  const bool ready = IsActiveAndEnabled() && texture_;
  block.Set("_RiverReflectionReady", ready ? 1.0F : 0.0F);
  if (!ready) return;
  block.Set("_RiverReflectionTex", texture_);
  block.Set("_RiverReflectionRect", rect_);
}

void ReferenceRiverReflection::OnLateUpdate() {
  // Capture first, then the surface: its chunks get this frame's texture and rectangle, not those
  // of the last one.
  Capture();
  Surface().ApplyProperties();
}

void ReferenceRiverReflection::OnDisable() {
  ReleaseAll();
  // The texture is gone by now, so this turns the reflection off in the water. The lookup does not
  // go through Surface(), which would add a missing component during shutdown.
  if (Owner().GetCached(surface_)) surface_->ApplyProperties();
}

ReferenceRiverSurface& ReferenceRiverReflection::Surface() {
  if (!surface_) surface_ = Owner().GetOrAddComponent<ReferenceRiverSurface>();
  return *surface_;
}

Ref<Camera> ReferenceRiverReflection::FindCamera() const {
  // A camera that was set wins. Outside play there is no fallback, and the null result makes
  // CaptureArea take the whole water.
  if (CaptureCamera || !TheHost().IsPlaying()) return CaptureCamera;
  const auto service = CameraMgr::Instance();
  return service ? service->CameraDefault() : Camera::Main();
}

std::optional<Bounds> ReferenceRiverReflection::CaptureArea() {
  const Bounds& water = Surface().WorldBounds();
  // The sizes are divided by later, for the texture's height and the shader's rectangle, so water
  // without extent ends here.
  if (water.Size().x < kThinnestWater || water.Size().y < kThinnestWater) return std::nullopt;
  const Ref<Camera> camera = FindCamera();
  const auto view = camera ? ViewOnPlane(*camera, GetTransform().Position().z) : std::nullopt;
  if (!view) return water;

  const Vec2 min = glm::max(water.min, view->min);
  const Vec2 max = glm::min(water.max, view->max);
  // Strictly less, so a view that just touches the edge of the water gives no area, rather than
  // one without width or height.
  if (min.x < max.x && min.y < max.y) return Bounds{{min, -kHalfDepth}, {max, kHalfDepth}};
  return std::nullopt;
}

bool ReferenceRiverReflection::EnsureMaterial() {
  // A shader that is not found leaves the material null, and the next call looks again.
  if (material_) return true;
  const auto shader =
      CaptureShader ? CaptureShader : Shader::Find("ReferenceRiver/ReflectionCapture");
  if (shader) material_ = Material::Create(shader);
  return material_ != nullptr;
}

void ReferenceRiverReflection::EnsureTexture(Vec2 areaSize) {
  const int width = std::clamp(Resolution, kLeastWidth, kLongestSide);
  // The height follows the area's proportions. At width 1024, an area of 20 by 5 gets 256 rows;
  // one of 20 by 1 would get 51 and is raised to 128.
  const int height =
      FloorToInt(std::nearbyint(static_cast<float>(width) * areaSize.y / areaSize.x));
  const Vec2i size(width, std::clamp(height, kLeastHeight, kLongestSide));
  // Reused while the size stays the same, so a moving camera does not by itself cost a new texture
  // per frame.
  if (texture_ && texture_->Size() == size) return;
  texture_ = Engine::Texture::CreateRenderTarget(size);
  texture_->name = "River live Skeleton reflection";
}

void ReferenceRiverReflection::ReleaseAll() {
  texture_.reset();
  material_.reset();
  spriteMeshes_.clear();
}

void ReferenceRiverReflection::DrawSprite(CommandBuffer& buffer, const SpriteRenderer& renderer,
                                          MeshDraw draw) {
  if (!renderer.sprite || !renderer.sprite->GetTexture()) return;
  // One mesh per sprite, shared by the renderers that show it and kept until ReleaseAll. The key
  // holds the sprite too, so its address cannot be reused for another one meanwhile.
  std::shared_ptr<Mesh>& mesh = spriteMeshes_[renderer.sprite];
  if (!mesh) mesh = MeshOf(*renderer.sprite);
  draw.mesh = mesh;
  // Multiplied on the right, so the flip happens in the sprite's own space, before it is placed
  // and mirrored.
  draw.transform *= renderer.FlipMatrix();
  draw.properties.Set("_MainTex", renderer.sprite->GetTexture());
  draw.properties.Set("_StraightAlpha", 1.0F);
  draw.properties.Set("_Tint", renderer.color);
  buffer.draws.push_back(std::move(draw));
}

void ReferenceRiverReflection::DrawMesh(CommandBuffer& buffer, const Renderer& renderer,
                                        const MeshDraw& common) {
  const Ref<MeshFilter> filter = renderer.Owner().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  for (std::size_t i = 0; i < filter->mesh->subMeshes.size(); ++i) {
    const std::shared_ptr<Material> material = renderer.GetMaterial(i);
    // Submeshes without a main texture are skipped one by one; the rest of the mesh is still
    // drawn.
    if (!material || !material->HasProperty("_MainTex")) continue;
    const auto texture = material->MainTexture();
    const bool isArray = texture && texture->IsArray();
    // Each submesh starts from a fresh copy of the common draw, so its texture and flags do not
    // carry over to the next. The reference may dangle once another draw is added.
    MeshDraw& draw = buffer.draws.emplace_back(common);
    draw.mesh = filter->mesh;
    draw.subMesh = i;
    draw.properties.Set("_Tint", Color::White());
    draw.properties.Set(isArray ? "_MainTexArray" : "_MainTex", texture);
    draw.properties.Set("_UseTextureArray", isArray ? 1.0F : 0.0F);
    draw.properties.Set("_StraightAlpha",
                        material->HasKeyword("_STRAIGHT_ALPHA_INPUT") ? 1.0F : 0.0F);
  }
}

}  // namespace Zelt::SimBuildSystemV2
