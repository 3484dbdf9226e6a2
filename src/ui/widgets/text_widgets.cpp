/*
 * Fills the label beside each component, or answers clicks on it. Each component reaches its label
 * through GetCached, which also sets `label_`, so that call has to come before the first use of
 * `label_`. The two SetText methods make it in their guards, and HyperLinkText makes it in
 * OnCreate, ahead of any click.
 */
#include "ui/widgets/text_widgets.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

/// In UTF-8: whether a byte continues a code point.
bool IsTrailing(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void CapitalizedLabel::Describe(Fields<CapitalizedLabel>& fields) {
  fields.Add("capitalSize", &CapitalizedLabel::capitalSize);
}
ENGINE_REGISTER_TYPE(CapitalizedLabel);

Ref<Label> CapitalizedLabel::TargetTextUI() { return Owner().GetCached(label_); }

void CapitalizedLabel::SetText(const std::string& text) {
  if (!TargetTextUI() || text.empty()) return;
  // Skips the bytes that continue the first code point, so the split never falls inside it: in
  // "éa", `second` is at byte 2. The test for an empty text keeps `begin() + 1` in range.
  const auto second = std::find_if_not(text.begin() + 1, text.end(), IsTrailing);
  if (second == text.end()) return;
  label_->SetText(Format("<size={0}>{1}</size>{2}", capitalSize, std::string(text.begin(), second),
                         std::string(second, text.end())));
}

void TextTemplate::Describe(Fields<TextTemplate>& fields) {
  fields.Add("TemplateText", &TextTemplate::TemplateText);
}
ENGINE_REGISTER_TYPE(TextTemplate);

Ref<Label> TextTemplate::TargetText() { return Owner().GetCached(label_); }

void TextTemplate::SetText(const std::vector<std::string>& args) {
  if (!TargetText() || args.empty()) return;
  label_->SetText(FormatWith(TemplateText, FormatArgs(args.begin(), args.end())));
}

ENGINE_REGISTER_TYPE(HyperLinkText);

void HyperLinkText::OnCreate() { Owner().GetCached(label_)->raycastTarget = true; }

void HyperLinkText::OnPointerClick(PointerEvent& event) {
  const std::optional<std::string> address = label_->LinkAt(event.position, event.hit.camera);
  if (address && TheHost().openAddress) TheHost().openAddress(*address);
}

}  // namespace Quarn::GameFramework
