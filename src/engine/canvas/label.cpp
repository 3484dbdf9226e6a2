/*
 * Turns tagged text into quads of glyphs and sprites. OnLoaded parses the text into characters;
 * LayOut places them for a given width, and measuring, link lookup and mesh building each ask it
 * afresh. PopulateMesh then draws each character at a size that follows the scale on the screen,
 * and records that scale. MeshStaysValid compares the record with the current scale to decide
 * whether the quads can stay.
 */
#include "engine/canvas/label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/screen_space.h"
#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();
/// The square that a sprite is fitted into, from the pen and in shares of the font size.
constexpr Rect kSpriteBox = {0.05F, -0.2F, 1.1F, 1.1F};

Rect AtPen(Rect box, Vec2 pen, float fontSize) {
  return Rect::FromMinMax(pen + box.Min() * fontSize, pen + box.Max() * fontSize);
}

}  // namespace

void Label::Describe(Fields<Label>& fields) {
  fields.Include<Graphic>();
  fields.Add("text", &Label::text_);
  fields.Add("fontSize", &Label::fontSize_);
  fields.Add("alignment", &Label::alignment_);
  fields.Add("wraps", &Label::wraps_);
  fields.Add("margin", &Label::margin_);
  fields.Add("sprites", &Label::sprites_);
}
ENGINE_REGISTER_TYPE(Label);

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // The parsed characters and the list of sizes derive from the text, so they must be renewed
  // before the mesh and the layout are marked.
  OnLoaded();
}

void Label::SetWraps(bool wraps) {
  if (std::exchange(wraps_, wraps) != wraps) MarkAllDirty();
}

Vec2 Label::PreferredSize(float textWidth) const {
  return LayOut(textWidth).size + margin_.Total();
}

LayoutSizes Label::Measure(Axis axis) {
  // A width is asked for with unbounded lines, which gives the longest unwrapped line. A height
  // depends on where lines break, so it uses the present width, which must be settled by then.
  return {.preferred = PreferredSize(axis == Horizontal ? kUnbounded : TextArea().width)[axis]};
}

std::optional<std::string> Label::LinkAt(Vec2 screen, const Ref<Camera>& camera) const {
  const TextLayout layout = LayOut(TextArea().width);
  // Places are relative to the upper left corner of the text, so the point is moved into that
  // frame before the cells are tested.
  const Vec2 point = ScreenToLocal(GetRect(), screen, camera) - OriginOf(layout);
  for (std::size_t i = 0; i < layout.places.size(); ++i) {
    const int link = parsed_.characters[i].link;
    if (link >= 0 && layout.places[i].cell.Contains(point)) return parsed_.linkIds[link];
  }
  return std::nullopt;
}

void Label::OnLoaded() {
  parsed_ = ParseRichText(text_, fontSize_);
  sizes_.clear();
  for (const StyledCharacter& character : parsed_.characters) {
    if (std::ranges::find(sizes_, character.size) == sizes_.end()) sizes_.push_back(character.size);
  }
  MarkAllDirty();
}

bool Label::MeshStaysValid() {
  if (!builtScale_) return false;
  const float scale = ShownScale();
  // A change of scale matters only if some character would be drawn at another size in the atlas.
  // Small changes that DrawnSize maps to the same value keep the mesh.
  const bool sameSizes = std::ranges::all_of(sizes_, [&](float size) {
    return GlyphAtlas::DrawnSize(size * scale) == GlyphAtlas::DrawnSize(size * *builtScale_);
  });
  return sameSizes && glyphs_.Keep();
}

float Label::ShownScale() const {
  const Ref<Canvas> canvas = GetCanvas();
  if (!canvas) return PixelScale();
  const auto along = [](const Transform& transform, int axis) {
    return glm::length(Vec3(transform.LocalToWorld()[axis]));
  };
  float relative = 0;
  for (const int axis : {0, 1}) {
    const float root = along(canvas->GetTransform(), axis);
    // The larger axis wins, so a stretched text is drawn for its longer side. With canvas axes of
    // length 0.5 and label axes of 1 and 1.5, the ratios are 2 and 3, and the pixel scale is
    // multiplied by 3. A canvas axis of zero length is skipped, as it cannot be divided by.
    if (root > 0) relative = std::max(relative, along(GetTransform(), axis) / root);
  }
  return std::isfinite(relative) ? PixelScale() * relative : PixelScale();
}

void Label::PopulateMesh(CanvasMesh& mesh) {
  // Raised before anything is read, so a text that a listener sets here is the one laid out below.
  onBeforeRender.Raise(*this);
  const float scale = ShownScale();
  // Compared before both records are overwritten. The first build has no record and does not count
  // as resizing. The two are set together, so testing one covers both.
  resizing_ = builtScale_ && (*builtScale_ != scale || *builtFontSize_ != fontSize_);
  builtScale_ = scale;
  builtFontSize_ = fontSize_;
  const TextLayout layout = LayOut(TextArea().width);
  const Vec2 origin = OriginOf(layout);
  glyphs_.Clear();
  for (std::size_t i = 0; i < layout.places.size(); ++i) {
    const StyledCharacter& character = parsed_.characters[i];
    const Vec2 pen = origin + Vec2(layout.places[i].cell.x, layout.places[i].baseline);
    if (character.sprite >= 0) {
      AddSprite(mesh, character, pen);
    } else if (!AddGlyph(mesh, character, pen)) {
      WarnCut(i);
      return;
    }
  }
}

TextLayout Label::LayOut(float textWidth) const {
  return LayOutText(parsed_, wraps_ ? textWidth : kUnbounded, alignment_.x);
}

Vec2 Label::OriginOf(const TextLayout& layout) const {
  const Rect area = TextArea();
  // The spare room is shared out by the alignment, then the height of the text is added to reach
  // its top. In an area of 200 by 100 from [0, 0], a centred text of 120 by 40 starts at [40, 70].
  return area.Min() + (area.Size() - layout.size) * alignment_ + Vec2(0, layout.size.y);
}

bool Label::AddGlyph(CanvasMesh& mesh, const StyledCharacter& character, Vec2 pen) {
  const auto glyph =
      GlyphAtlas::Find(character.code, character.size * *builtScale_, glyphs_, resizing_);
  if (!glyph) return false;
  if (!glyph->texture) return true;
  // A tag replaces the colour but is still faded with the label: alphas of 0.5 and 0.5 give 0.25.
  const Color color =
      character.color ? character.color->WithAlpha(character.color->a * GetColor().a) : GetColor();
  mesh.AddQuad(AtPen(glyph->box, pen, character.size), glyph->uv, color, glyph->texture);
  return true;
}

void Label::WarnCut(std::size_t shown) {
  if (std::exchange(warnedCut_, true)) return;
  Console::Warning(
      Format("The text of {0} is cut after {1} of its {2} characters: the glyph atlas has no "
             "more room for it",
             Owner().HierarchyPath(), shown, parsed_.characters.size()));
}

void Label::AddSprite(CanvasMesh& mesh, const StyledCharacter& character, Vec2 pen) const {
  const auto named = sprites_.find(parsed_.spriteNames[character.sprite]);
  if (named == sprites_.end() || !named->second || !named->second->GetTexture()) return;
  const Sprite& sprite = *named->second;
  const Vec2 shape = sprite.TextureRect().Size();
  // The longer side fills the box and the shape is kept: 64 by 32 texels become 1.1 by 0.55 font
  // sizes. The floor of 1 prevents a division by zero.
  const Vec2 half = kSpriteBox.Size() / 2.0F * shape / std::max({shape.x, shape.y, 1.0F});
  const Rect box = Rect::FromMinMax(kSpriteBox.Center() - half, kSpriteBox.Center() + half);
  mesh.AddQuad(AtPen(box, pen, character.size), sprite.UvRect(),
               Color::White().WithAlpha(GetColor().a), sprite.GetTexture());
}

}  // namespace Engine
