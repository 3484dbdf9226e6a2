/*
 * Puts entries of authored lists on groups of labels and images. On each update the components
 * compare the wanted index with the one last applied, so the setters run only after a change. An
 * edit to a list alone therefore goes unnoticed while the index stays the same.
 */
#include "ui/widgets/prop_libraries.h"

#include <utility>

#include "engine/canvas/canvas_image.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

/// Gives every target the entry at `index`, if there is one.
template <class Target, class Setter, class Look>
void Apply(const std::vector<Ref<Target>>& targets, Setter set, const std::vector<Look>& looks,
           int index) {
  if (index < 0 || index >= std::ssize(looks)) return;
  for (const Ref<Target>& target : targets) (*target.*set)(looks[index]);
}

}  // namespace

void TextUIPropLibrary::Describe(Fields<TextUIPropLibrary>& fields) {
  fields.Add("TargetTexts", &TextUIPropLibrary::TargetTexts);
  fields.Add("FontColorList", &TextUIPropLibrary::FontColorList);
  fields.Add("FontColorIndex", &TextUIPropLibrary::FontColorIndex);
}
ENGINE_REGISTER_TYPE(TextUIPropLibrary);

void TextUIPropLibrary::OnUpdate() {
  // The index is recorded before the range check in `Apply`, so one without an entry is tried once
  // and not in every frame.
  if (std::exchange(appliedIndex_, FontColorIndex) == FontColorIndex) return;
  Apply(TargetTexts, &Label::SetColor, FontColorList, FontColorIndex);
}

void ImagePropLibrary::Describe(Fields<ImagePropLibrary>& fields) {
  fields.Add("SpriteIndex", &ImagePropLibrary::SpriteIndex);
  fields.Add("TintColorIndex", &ImagePropLibrary::TintColorIndex);
  fields.Add("SpriteList", &ImagePropLibrary::SpriteList);
  fields.Add("tintColorList", &ImagePropLibrary::tintColorList);
  fields.Add("TargetImages", &ImagePropLibrary::TargetImages);
}
ENGINE_REGISTER_TYPE(ImagePropLibrary);

void ImagePropLibrary::Preview() {
  // The indices are not compared here, so a list edited under an unchanged index shows as well.
  ApplySprite();
  ApplyTint();
}

void ImagePropLibrary::OnUpdate() {
  // `OnDisable` sets the recorded indices to -1, so the first update after enabling finds a
  // difference for any index from 0 up.
  if (SpriteIndex != RuntimeSpriteIndex) ApplySprite();
  if (TintColorIndex != RuntimeColorIndex) ApplyTint();
}

void ImagePropLibrary::ApplySprite() {
  RuntimeSpriteIndex = SpriteIndex;
  Apply(TargetImages, &CanvasImage::SetSprite, SpriteList, SpriteIndex);
}

void ImagePropLibrary::ApplyTint() {
  if (TintColorIndex > std::ssize(tintColorList)) return;  // tried again until the list has grown
  RuntimeColorIndex = TintColorIndex;
  Apply(TargetImages, &CanvasImage::SetColor, tintColorList, TintColorIndex);
}

}  // namespace Quarn::GameFramework
