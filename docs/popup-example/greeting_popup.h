#pragma once

#include <string>

#include "engine/canvas/label.h"
#include "ui/base_popup.h"
#include "ui/g_button.h"
#include "ui/view_object.h"

/// The objects of Greeting.json that its popup uses, one field for each key of the root's hub.
class GreetingView : public Quarn::GameFramework::PopupViewObject {
 public:
  Engine::Ref<Engine::Label> TextUI_Message;
  Engine::Ref<Quarn::GameFramework::GButton> Btn_Ok;

  void BindCrComponents() override {
    Bind(TextUI_Message, "TextUI_Message");
    Bind(Btn_Ok, "Btn_Ok");
  }
};

/// Shows a message until its button is clicked, which answers `Confirm`.
class GreetingPopup : public Quarn::GameFramework::BasePopupOf<GreetingView> {
 public:
  Engine::Ref<Quarn::GameFramework::GButton> BtnConfirm() const override {
    return ViewObject().Btn_Ok;
  }

  Engine::Task<Quarn::GameFramework::PopupResult> Greet(std::string message) {
    ViewObject().TextUI_Message->SetText(message);
    co_return co_await Open();
  }
};
