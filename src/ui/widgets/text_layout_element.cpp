/*
 * Sizes a layout element to a label's text, but never below the authored minimum. While enabled it
 * listens to the label's render event and measures again each time.
 */
#include "ui/widgets/text_layout_element.h"

#include <utility>

#include "engine/canvas/label.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

/// Keeps the text from breaking anew in the width that it was measured to.
constexpr float kSpareWidth = 5;

}  // namespace

void TextLayoutElement::Describe(Fields<TextLayoutElement>& fields) {
  fields.Add("Text", &TextLayoutElement::Text);
  fields.Add("minimumWidth", &TextLayoutElement::minimumWidth_);
  fields.Add("minimumHeight", &TextLayoutElement::minimumHeight_);
}
ENGINE_REGISTER_TYPE(TextLayoutElement);

void TextLayoutElement::UpdateLayout(const Ref<Label>& label) {
  Vec2 size(minimumWidth_, minimumHeight_);
  if (label && !label->Text().empty()) size = glm::max(size, SizeOfText(*label));
  // Only a changed size marks the layout, or each render of the label would ask for another layout
  // pass.
  if (std::exchange(size_, size) != size) Layout::MarkDirty(Owner());
}

Vec2 TextLayoutElement::SizeOfText(Label& label) const {
  label.SetWraps(true);
  const Ref<RectTransform> parent = GetRect().ParentRect();
  const float limit = parent ? parent->Size().x : minimumWidth_;
  // The margins come off the available width first: a parent 300 wide and margins of 20 in total
  // leave 280 for the text.
  return label.PreferredSize(limit - label.Margin().Total().x) + Vec2(kSpareWidth, 0);
}

void TextLayoutElement::OnEnable() {
  // Remembered apart from `Text`, which may change while enabled: the listener has to be removed
  // from the label it was added to.
  watched_ = Text;
  if (!watched_) return;
  listener_ = watched_->onBeforeRender.Add([this](Label& label) { UpdateLayout(label); });
  UpdateLayout(watched_);
}

void TextLayoutElement::OnDisable() {
  if (watched_) watched_->onBeforeRender.Remove(listener_);
}

}  // namespace Quarn::GameFramework
