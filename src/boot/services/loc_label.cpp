/*
 * Chooses the label's text from the key and arguments at each refresh, and does not follow later
 * changes by itself.
 */
#include "boot/services/loc_label.h"

#include "boot/services/loc_string_mgr.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

void LocLabel::Describe(Fields<LocLabel>& fields) {
  fields.Add("Key", &LocLabel::Key).Formerly("I18nKey");
  fields.Add("ParamList", &LocLabel::ParamList);
}
ENGINE_REGISTER_TYPE(LocLabel);

void LocLabel::RefreshText() {
  const Ref<Label> label = GetText();
  // Comes before the lookup, so an object without a label raises no error for a missing key.
  if (!label) return;
  if (Key.empty()) {
    label->SetText("");
  } else if (ParamList.empty()) {
    // Unformatted, so braces in the template show as written.
    label->SetText(LocStringMgr::GetRaw(Key));
  } else {
    label->SetText(LocStringMgr::Get(Key, FormatArgs(ParamList.begin(), ParamList.end())));
  }
}

Ref<Label> LocLabel::GetText() { return Owner().GetCached(_text); }

}  // namespace Quarn::GameFramework
