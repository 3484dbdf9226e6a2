#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

/// Triangles to draw. The geometry is copied when it is added to a list; the material, texture and
/// properties must stay until that list has been drawn, which is within the frame.
struct Draw {
  std::span<const Vertex> vertices;
  std::span<const VertexIndex> triangles;
  /// Empty, or one for each vertex.
  std::span<const VertexChannels> channels;
  /// From the vertices to the world; for an overlay, to screen pixels.
  Mat4 transform;
  /// Multiplies the vertex colours.
  Color tint = Color::White();
  /// Null for the default.
  const Material* material = nullptr;
  /// Stands for the material's "_MainTex", unless it is null.
  const Texture* texture = nullptr;
  /// Override the material's.
  const PropertyBlock* properties = nullptr;
  /// In world space: nothing outside its upright box on the screen is drawn.
  std::optional<Rect> clip;
};

/// What a batch has to do with the stencil buffer, which holds the sprite masks.
enum class StencilUse { None, ClearAndMark, Mark, OnlyMarked, OnlyUnmarked };

/// Everything that a graphics device needs for one call, but the triangles.
struct DrawState {
  const Material* material = nullptr;
  const Texture* texture = nullptr;
  /// Null where nothing is overridden.
  const PropertyBlock* properties = nullptr;
  /// In whole pixels of the target.
  std::optional<Rect> scissor;
  StencilUse stencil = StencilUse::None;
  bool hasChannels = false;

  /// Property blocks are compared by what they hold.
  bool operator==(const DrawState& other) const;
};

/// A run of the list's indices that is drawn in one call.
struct Batch {
  DrawState state;
  std::size_t firstIndex = 0;
  std::size_t indexCount = 0;
};

/// One view of the world, drawn into one target.
struct Pass {
  /// A render target; null for the screen.
  const Texture* target = nullptr;
  Vec2i size;
  std::optional<Color> clear;
  /// From the world to the target, which spans -1 to 1.
  Mat4 viewProjection;
  std::vector<Batch> batches;
};

/// What is to be drawn, in order and as plain data. Neighbours that share their state are batched.
class DrawList {
 public:
  /// Keeps its memory for the next frame.
  void Clear();
  void BeginPass(Pass pass);
  /// For the draws that follow in this pass.
  void SetStencilUse(StencilUse use) { stencil_ = use; }

  /// Whether something of `worldBounds` can show in the current pass.
  bool IsVisible(const Bounds& worldBounds) const;
  /// An index that names no vertex is an out-of-range error, and adds nothing.
  void Add(const Draw& draw);

  const std::vector<Pass>& Passes() const { return passes_; }
  /// In world space.
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  /// Beside the vertices, up to the last that has any.
  const std::vector<VertexChannels>& Channels() const { return channels_; }
  const std::vector<VertexIndex>& Indices() const { return indices_; }
  std::size_t BatchCount() const;

 private:
  const Pass& CurrentPass() const;
  DrawState StateOf(const Draw& draw) const;
  void AppendGeometry(const Draw& draw);

  std::vector<Pass> passes_;
  std::vector<Vertex> vertices_;
  std::vector<VertexChannels> channels_;
  std::vector<VertexIndex> indices_;
  StencilUse stencil_ = StencilUse::None;
};

}  // namespace Engine
