/*
 * Fills meshes from content or from code and keeps their stored bounds in step with the vertices.
 * Content fields write `vertices_` directly, so `OnLoaded` works out the bounds there, while code
 * goes through `SetVertices`, which does so at once.
 */
#include "engine/render/mesh.h"

#include "engine/content/fields.h"

namespace Engine {

void Vertex::Describe(Fields<Vertex>& fields) {
  fields.Add("position", &Vertex::position);
  fields.Add("uv", &Vertex::uv);
  fields.Add("color", &Vertex::color);
}

Bounds BoundsOf(std::span<const Vertex> vertices) {
  if (vertices.empty()) return {};
  // Starts at the first vertex, since a box started at zero would take in the origin too.
  Bounds bounds{vertices.front().position, vertices.front().position};
  for (const Vertex& vertex : vertices) bounds.Encapsulate(vertex.position);
  return bounds;
}

void Mesh::Describe(Fields<Mesh>& fields) {
  fields.Add("vertices", &Mesh::vertices_).Longest(kMostVertices);
  fields.Add("subMeshes", &Mesh::subMeshes).Longest(3 * kMostVertices);
}
ENGINE_REGISTER_TYPE(Mesh);

void Mesh::SetVertices(std::vector<Vertex> vertices) {
  vertices_ = std::move(vertices);
  // Reads the member because the parameter has been moved from.
  bounds_ = BoundsOf(vertices_);
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<VertexIndex> triangles) {
  SetVertices(std::move(vertices));
  subMeshes.clear();
  subMeshes.push_back(std::move(triangles));
}

}  // namespace Engine
