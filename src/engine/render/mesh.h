#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/asset.h"

namespace Engine {

template <class T>
class Fields;

struct Vertex {
  Vec3 position;
  Vec2 uv;
  Color color = Color::White();

  static void Describe(Fields<Vertex>& fields);
  bool operator==(const Vertex&) const = default;
};

/// Further values of a vertex, for shaders that want them.
struct VertexChannels {
  Vec4 uv1;
  Vec4 uv2;
  Vec4 uv3;
};

using VertexIndex = std::uint32_t;

/// The most vertices of a mesh that content gives. A phone draws a few tens of thousands in a
/// frame, and the player keeps each vertex and index.
inline constexpr std::size_t kMostVertices = std::size_t{1} << 18;

/// The two triangles of four vertices that go round a quad.
inline constexpr std::array<VertexIndex, 6> kQuadTriangles = {0, 1, 2, 0, 2, 3};

/// The smallest box around the vertices; a point at the origin for none.
Bounds BoundsOf(std::span<const Vertex> vertices);

/// Vertices, and triangles over them in one or more sub-meshes. Both faces of a triangle are drawn.
///
///     {"vertices": [{"position": [0, 0], "uv": [0, 0], "color": "#ffffff"}, ...],
///      "subMeshes": [[0, 1, 2, 0, 2, 3]]}
class Mesh : public Asset {
 public:
  /// Three indices for each triangle. One that names no vertex is an error when it is drawn.
  std::vector<std::vector<VertexIndex>> subMeshes;

  static void Describe(Fields<Mesh>& fields);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  void SetVertices(std::vector<Vertex> vertices);
  /// Replaces everything with one sub-mesh.
  void Set(std::vector<Vertex> vertices, std::vector<VertexIndex> triangles);
  const Bounds& LocalBounds() const { return bounds_; }

  void OnLoaded() override { bounds_ = BoundsOf(vertices_); }

 private:
  std::vector<Vertex> vertices_;
  Bounds bounds_;
};

}  // namespace Engine
