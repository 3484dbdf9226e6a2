#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

/// What a graphic draws, in the space of its rectangle.
struct CanvasMesh {
  /// The triangles that share a texture.
  struct Piece {
    std::shared_ptr<Texture> texture;
    std::vector<VertexIndex> triangles;
  };

  std::vector<Vertex> vertices;
  /// Empty, or one for each vertex. They reach the shader only on a canvas that provides them.
  std::vector<VertexChannels> channels;
  std::vector<Piece> pieces;

  /// Its corners go clockwise from the lower left.
  void AddQuad(Rect rect, Rect uv, Color color, const std::shared_ptr<Texture>& texture);
};

}  // namespace Engine
