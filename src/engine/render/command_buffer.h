#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

/// Meshes to be drawn into a render target, in the order recorded and apart from any camera.
struct CommandBuffer {
  struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    std::size_t subMesh = 0;
    Mat4 transform;
    /// Null for the default.
    std::shared_ptr<const Material> material;
    PropertyBlock properties;
  };

  /// For its errors.
  std::string name;
  std::shared_ptr<Texture> target;
  std::optional<Color> clear;
  /// From the world to the target, which spans -1 to 1.
  Mat4 viewProjection;
  std::vector<MeshDraw> draws;

  /// Draws at once, where there is a graphics device.
  void Execute() const;
};

}  // namespace Engine
