#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/render/sprite.h"

namespace Engine {

class Camera;

/// Shows a text with the tags of `ParseRichText`. What does not fit in its rectangle overflows.
/// Unlike other graphics it starts as no raycast target. Its glyphs are drawn at the size that they
/// are shown on the screen, with the scale of its object and of those between it and its canvas.
/// A text for whose glyphs the glyph atlas has no room is cut after the last that fits, with one
/// warning; when other texts fill the atlas, it tries again once they leave room.
class Label : public Graphic, public ILayoutElement {
 public:
  /// Raised before each building of its mesh.
  Event<Label&> onBeforeRender;

  Label() { raycastTarget = false; }

  static void Describe(Fields<Label>& fields);

  /// With its tags.
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  /// Whether lines break at the width of its rectangle.
  void SetWraps(bool wraps);
  Insets Margin() const { return margin_; }

  /// What it needs, its margin included, when its lines may be `textWidth` long.
  Vec2 PreferredSize(float textWidth) const;
  LayoutSizes Measure(Axis axis) override;

  /// The id of the link under a pixel. The camera is that of its canvas.
  std::optional<std::string> LinkAt(Vec2 screen, const Ref<Camera>& camera) const;

  void OnLoaded() override;

 private:
  void PopulateMesh(CanvasMesh& mesh) override;
  bool MeshStaysValid() override;

  /// Pixels on the screen to one unit of its rectangle.
  float ShownScale() const;

  Rect TextArea() const { return margin_.Shrink(GetRect().LocalRect()); }
  TextLayout LayOut(float textWidth) const;
  /// Where the upper left corner of the text lies.
  Vec2 OriginOf(const TextLayout& layout) const;
  /// False when the atlas has no room for it.
  bool AddGlyph(CanvasMesh& mesh, const StyledCharacter& character, Vec2 pen);
  void WarnCut(std::size_t shown);
  void AddSprite(CanvasMesh& mesh, const StyledCharacter& character, Vec2 pen) const;

  std::string text_;
  float fontSize_ = 28;
  /// Where the text gathers: [0, 0] is the lower left corner, and [1, 1] the upper right.
  Vec2 alignment_{0.5F};
  bool wraps_ = true;
  Insets margin_;
  /// What its sprite tags can name. An unknown name leaves a gap.
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;

  RichText parsed_;
  /// Each font size of its characters, once.
  std::vector<float> sizes_;
  GlyphAtlas::Holding glyphs_;
  /// As the mesh was last built; none before that.
  std::optional<float> builtScale_;
  std::optional<float> builtFontSize_;
  /// Whether the size that it is shown at changed since the mesh was built before.
  bool resizing_ = false;
  bool warnedCut_ = false;
};

}  // namespace Engine
