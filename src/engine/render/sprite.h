#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

/// A rectangle of a texture, with a pivot and a size in world units.
///
/// A PNG or SVG file is a sprite as it stands. A record says more, in the pixels of the file:
///
///     {"texture": "./tree.svg", "rect": [0, 0, 64, 96], "pivot": [0.5, 0],
///      "border": [8, 8, 8, 8], "pixelsPerUnit": 100}
///
/// The pivot is a fraction of the rectangle. With "atlas": NAME in place of a texture, the sprite
/// has none until a `SpriteAtlas` of that name is registered.
///
/// A packed sprite may have "padding", the clear margins that were trimmed off around its
/// rectangle, which the pivot and the border still count. It may also have an "alphaTexture", whose
/// red channel the images of a canvas take for its alpha.
///
/// Its operations measure in texels, of which a pixel of the file has the texture's `Density`.
class Sprite : public Asset {
 public:
  static void Describe(Fields<Sprite>& fields);
  static std::shared_ptr<Sprite> FromFile(const AssetFile& file);
  /// Takes what a record does. Without `rect` it is the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                        std::optional<Rect> rect = {}, Vec2 pivot = Vec2(0.5F),
                                        float pixelsPerUnit = 100, Vec4 border = {});

  /// Null while its atlas has not come.
  const std::shared_ptr<Texture>& GetTexture() const;
  /// Null when the alpha is in the texture itself.
  const std::shared_ptr<Texture>& AlphaTexture() const { return alphaTexture_; }
  Rect TextureRect() const;
  /// Left, bottom, right, top.
  Vec4 Padding() const { return padding_ * Density(); }
  /// That of its rectangle and its padding together.
  Vec2 UntrimmedSize() const;
  /// From the lower left corner of its rectangle.
  Vec2 Pivot() const { return pivot_ * UntrimmedSize() - Vec2(Padding()); }
  /// The edges that keep their size when it is sliced: left, bottom, right, top.
  Vec4 Border() const { return border_ * Density(); }
  float PixelsPerUnit() const { return pixelsPerUnit_ * Density(); }

  /// Its rectangle in texture coordinates.
  Rect UvRect() const;
  /// In world units, around the pivot.
  Bounds LocalBounds() const;
  /// Its corners around the pivot, anticlockwise from the lower left.
  std::array<Vertex, 4> Vertices() const;
  static std::span<const VertexIndex> Triangles() { return kQuadTriangles; }

  void OnLoaded() override;

 private:
  friend class SpriteAtlas;

  float Density() const;

  mutable std::shared_ptr<Texture> texture_;
  std::shared_ptr<Texture> alphaTexture_;
  std::string atlas_;
  std::optional<Rect> rect_;
  Vec4 padding_;
  Vec2 pivot_{0.5F};
  Vec4 border_;
  float pixelsPerUnit_ = 100;
};

}  // namespace Engine
