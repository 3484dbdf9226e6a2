/*
 * Builds a dialog from a template held in the code and waits until one of its two buttons is
 * clicked. ShowConsentDialog writes the texts into labels that it finds by path and puts a Choice
 * on each button. A Choice only remembers its click; the waiting coroutine checks both, then
 * removes the dialog and answers.
 */
#include "engine/android/consent_dialog.h"

#include "engine/canvas/label.h"
#include "engine/canvas/pointer_event.h"
#include "engine/content/asset_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/tasks/waits.h"

namespace Engine::Android {
namespace {

// ShowConsentDialog finds objects by the names used here, such as "Card/Choices/Agree", so both
// must change together. The card is 630 wide with a padding of 44 on each side, which leaves 542:
// exactly two cells of 259 and the gap of 24. Its height of 0 is left to the SizeFitter.
constexpr auto kDialog = R"({
  "name": "ConsentDialog",
  "components": [
    {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "CanvasImage", "color": "#3c4043"}
  ],
  "children": [{
    "name": "Card",
    "components": [
      {"type": "RectTransform", "sizeDelta": [630, 0]},
      {"type": "CanvasImage"},
      {"type": "StackLayout", "padding": 44, "spacing": 36, "stretch": true},
      {"type": "SizeFitter", "height": true}
    ],
    "children": [
      {"name": "Title",
       "components": [{"type": "RectTransform"}, {"type": "Label", "fontSize": 38, "color": "#202124"}]},
      {"name": "Message",
       "components": [{"type": "RectTransform"},
                      {"type": "Label", "color": "#5f6368", "alignment": [0, 1]}]},
      {"name": "Choices",
       "components": [{"type": "RectTransform"},
                      {"type": "GridLayout", "cellSize": [259, 84], "spacing": [24, 0]}],
       "children": [
         {"name": "Refuse",
          "components": [{"type": "RectTransform"}, {"type": "CanvasImage", "color": "#e8eaed"}],
          "children": [{"name": "Caption",
                        "components": [{"type": "RectTransform", "sizeDelta": [259, 84]},
                                       {"type": "Label", "fontSize": 30, "color": "#3c4043"}]}]},
         {"name": "Agree",
          "components": [{"type": "RectTransform"}, {"type": "CanvasImage", "color": "#2f74d0"}],
          "children": [{"name": "Caption",
                        "components": [{"type": "RectTransform", "sizeDelta": [259, 84]},
                                       {"type": "Label", "fontSize": 30}]}]}
       ]}
    ]
  }]
})";

// The flag is never reset, so a click stays known until the waiting coroutine next looks.
class Choice : public Component, public IPointerClickHandler {
 public:
  bool chosen = false;

  void OnPointerClick(PointerEvent& /*event*/) override { chosen = true; }
};

// The title and the message carry their label themselves, a button has it on its Caption child;
// the search covers both.
void SetText(const Ref<SceneObject>& object, const std::string& text) {
  object->GetComponentInChildren<Label>()->SetText(text);
}

Ref<Choice> Offer(const Ref<SceneObject>& button, const std::string& caption) {
  SetText(button, caption);
  return button->AddComponent<Choice>();
}

}  // namespace

Task<bool> ShowConsentDialog(ConsentTexts texts) {
  const Ref<SceneObject> dialog =
      Template::FromFile({"the consent dialog", kDialog, BuiltInResources()})->Instantiate();
  // A scene may load while the user is still deciding, and the wait below needs the buttons to
  // outlast that.
  Scenes::KeepAcrossLoads(*dialog);
  SetText(dialog->Find("Card/Title"), texts.title);
  SetText(dialog->Find("Card/Message"), texts.message);
  const Ref<Choice> agree = Offer(dialog->Find("Card/Choices/Agree"), texts.agree);
  const Ref<Choice> refuse = Offer(dialog->Find("Card/Choices/Refuse"), texts.refuse);

  co_await WaitUntil([=] { return agree->chosen || refuse->chosen; });
  // Read before the dialog is destroyed, because the flag lives on one of its components.
  const bool agreed = agree->chosen;
  dialog->Destroy();
  co_return agreed;
}

}  // namespace Engine::Android
