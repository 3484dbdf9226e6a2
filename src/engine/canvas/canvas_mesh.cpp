/*
 * Appends quads to a mesh, with one piece for each texture and all pieces indexing the same
 * vertices.
 */
#include "engine/canvas/canvas_mesh.h"

#include <algorithm>

namespace Engine {

void CanvasMesh::AddQuad(Rect rect, Rect uv, Color color, const std::shared_ptr<Texture>& texture) {
  auto piece = std::ranges::find(pieces, texture, &Piece::texture);
  if (piece == pieces.end()) piece = pieces.insert(piece, {.texture = texture});

  // Taken before the corners are added: with 4 vertices present, the triangles are 4, 5, 6 and 6,
  // 7, 4.
  const auto first = static_cast<VertexIndex>(vertices.size());
  for (const VertexIndex corner : {0, 1, 2, 2, 3, 0}) piece->triangles.push_back(first + corner);
  for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    vertices.push_back(
        {Vec3(rect.Min() + rect.Size() * corner, 0), uv.Min() + uv.Size() * corner, color});
  }
}

}  // namespace Engine
