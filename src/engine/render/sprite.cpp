/*
 * Works out a sprite's geometry from its texture, rectangle, pivot and scale. Authored values are
 * in pixels of the file and are multiplied by the texture's density on reading, so sizes in texels
 * can change once an atlas brings the texture. Vertices combines LocalBounds, for the positions,
 * with UvRect, for the texture coordinates.
 */
#include "engine/render/sprite.h"

#include "engine/base/error.h"
#include "engine/content/asset_source.h"
#include "engine/render/sprite_atlas.h"

namespace Engine {

void Sprite::Describe(Fields<Sprite>& fields) {
  fields.Add("texture", &Sprite::texture_);
  fields.Add("alphaTexture", &Sprite::alphaTexture_);
  fields.Add("atlas", &Sprite::atlas_);
  fields.Add("rect", &Sprite::rect_);
  fields.Add("padding", &Sprite::padding_);
  fields.Add("pivot", &Sprite::pivot_);
  fields.Add("border", &Sprite::border_);
  fields.Add("pixelsPerUnit", &Sprite::pixelsPerUnit_);
}
ENGINE_REGISTER_TYPE(Sprite);

std::shared_ptr<Sprite> Sprite::FromFile(const AssetFile& file) {
  return Create(file.source.Load<Texture>(file.path));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::optional<Rect> rect,
                                       Vec2 pivot, float pixelsPerUnit, Vec4 border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  sprite->border_ = border;
  // Puts a sprite made in code through the same check as a loaded one.
  sprite->OnLoaded();
  return sprite;
}

const std::shared_ptr<Texture>& Sprite::GetTexture() const {
  // Asks again at each call until the atlas is registered, then keeps the texture. From then on
  // the sprite shares its ownership, and a later registration under the same name does not change
  // it.
  if (!texture_ && !atlas_.empty()) texture_ = SpriteAtlas::RegisteredTexture(atlas_);
  return texture_;
}

Rect Sprite::TextureRect() const {
  if (rect_) return Rect::FromMinMax(rect_->Min() * Density(), rect_->Max() * Density());
  // GetTexture comes first because it may fill texture_, which is then read directly.
  return GetTexture() ? Rect::FromMinMax({}, texture_->Size()) : Rect{};
}

Vec2 Sprite::UntrimmedSize() const {
  const Vec4 padding = Padding();
  return TextureRect().Size() + Vec2(padding.x + padding.z, padding.y + padding.w);
}

Rect Sprite::UvRect() const {
  if (!GetTexture()) return {0, 0, 1, 1};
  const Rect rect = TextureRect();
  const Vec2 size = texture_->Size();
  return Rect::FromMinMax(rect.Min() / size, rect.Max() / size);
}

Bounds Sprite::LocalBounds() const {
  const Vec2 pivot = Pivot();
  const float ppu = PixelsPerUnit();
  // A rectangle of 64 by 96 with its pivot at (0.5, 0) and 100 pixels to the unit spans -0.32 to
  // 0.32 across and 0 to 0.96 up. At a density of 2 both the texels and the divisor double, so the
  // size stays the same.
  return {Vec3(-pivot / ppu, 0), Vec3((TextureRect().Size() - pivot) / ppu, 0)};
}

std::array<Vertex, 4> Sprite::Vertices() const {
  const auto [min, max] = LocalBounds();
  const Rect uv = UvRect();
  return {{{min, uv.Min()},
           {{max.x, min.y, 0}, {uv.Max().x, uv.y}},
           {max, uv.Max()},
           {{min.x, max.y, 0}, {uv.x, uv.Max().y}}}};
}

void Sprite::OnLoaded() {
  // LocalBounds divides by this.
  if (pixelsPerUnit_ <= 0) throw Error(ErrorKind::Argument, "pixelsPerUnit must be above zero");
}

float Sprite::Density() const { return GetTexture() ? static_cast<float>(texture_->Density()) : 1; }

}  // namespace Engine
