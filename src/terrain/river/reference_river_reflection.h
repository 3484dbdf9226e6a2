#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/sprite_renderer.h"

namespace Zelt::SimBuildSystemV2 {

class ReferenceRiverSurface;

/// Beside a water surface: once a frame it draws its sources, each mirrored about its foot line,
/// into a texture over the water that the camera sees. The water shader reads that texture.
class ReferenceRiverReflection : public Engine::Component {
 public:
  struct Source {
    Engine::Ref<Engine::Transform> Root;
    /// From the root up to the foot line.
    float FootOffset = 0;

    static void Describe(Engine::Fields<Source>& fields);
  };

  /// In drawing order.
  std::vector<Source> Sources;
  /// By default "ReferenceRiver/ReflectionCapture".
  std::shared_ptr<Engine::Shader> CaptureShader;
  /// By default the world camera in play. Without any, all of the water is covered.
  Engine::Ref<Engine::Camera> CaptureCamera;
  /// The texture's width, from 256 to 2048.
  int Resolution = 1024;

  static void Describe(Engine::Fields<ReferenceRiverReflection>& fields);

  /// Null while no water is in view.
  const std::shared_ptr<Engine::Texture>& Texture() const { return texture_; }

  void Capture();
  /// Records the sources: mirrored, and then only those that reach the area last captured, or all
  /// of them as they stand.
  void DrawSources(Engine::CommandBuffer& commandBuffer, bool reflected);
  /// Tells the water shader whether there is a reflection, and where.
  void Apply(Engine::PropertyBlock& block) const;

 private:
  using MeshDraw = Engine::CommandBuffer::MeshDraw;

  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseAll(); }
  int ExecutionOrder() const override { return std::numeric_limits<int>::max(); }
  bool RunsInEditMode() const override { return true; }

  /// Its object's, which is added if it is missing.
  ReferenceRiverSurface& Surface();
  Engine::Ref<Engine::Camera> FindCamera() const;
  /// Nothing when no water is in view.
  std::optional<Engine::Bounds> CaptureArea();
  bool EnsureMaterial();
  void EnsureTexture(Engine::Vec2 areaSize);
  void ReleaseAll();

  // These complete a draw that has the source's mirror and properties, and record it.
  void DrawSprite(Engine::CommandBuffer& buffer, const Engine::SpriteRenderer& renderer,
                  MeshDraw draw);
  static void DrawMesh(Engine::CommandBuffer& buffer, const Engine::Renderer& renderer,
                       const MeshDraw& common);

  Engine::Ref<ReferenceRiverSurface> surface_;
  std::shared_ptr<Engine::Texture> texture_;
  std::shared_ptr<Engine::Material> material_;
  Engine::Vec4 rect_;
  Engine::Bounds captureBounds_;
  std::map<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Mesh>> spriteMeshes_;
};

}  // namespace Zelt::SimBuildSystemV2
