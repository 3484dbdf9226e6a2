/*
 * Gives code typed access to the parts of the built-in templates, so that it need not search the
 * scene for them. The references are filled by `BindCrComponents`, which has to run before they
 * are used. A loading screen is split up: the outer view object holds hubs, and the inner parts
 * have view object classes of their own.
 */
#pragma once

#include "ui/view_object.h"

// The view objects of the templates that ship with the app.

namespace Engine {
// Declarations are enough for the references here; code that uses the components needs their own
// headers.
class AudioSource;
class Camera;
class CanvasImage;
class Label;
class Slider;
}  // namespace Engine

namespace Quarn::GameFramework {

class GButton;

class AudioMgrViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::Transform> Tr_AuListener;
  Engine::Ref<Engine::Transform> Tr_TempSE;
  Engine::Ref<Engine::AudioSource> Au_SE_Click;
  Engine::Ref<Engine::AudioSource> Au_BGM;
  Engine::Ref<Engine::Transform> Tr_Root;

  void BindCrComponents() override;
};

class CameraMgrViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::Camera> Camera_UI;
  Engine::Ref<Engine::Camera> Camera_Default;
  Engine::Ref<Engine::Camera> Camera_Base;

  void BindCrComponents() override;
};

// It derives from `ViewObject` and not from `PopupViewObject`, so `BasePopupOf` does not accept
// it.
class LoadingPopupViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::Canvas> Canvas_Root;
  Engine::Ref<ComponentRefHub> SubHub_Loading_Big;
  Engine::Ref<ComponentRefHub> SubHub_Loading_Small;
  Engine::Ref<ComponentRefHub> SubHub_Loading_Story;
  Engine::Ref<ComponentRefHub> SubHub_Loading_Exit;

  void BindCrComponents() override;
};

class Loading_BigViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::Label> TextUI_Down;
  Engine::Ref<Engine::Slider> Slider_ProgressBar;
  Engine::Ref<Engine::Label> TextUI_Top;
  Engine::Ref<Engine::CanvasImage> Img_Bg;

  void BindCrComponents() override;
};

// Has no references, so binding it looks up no key.
class Loading_SmallViewObject : public ViewObject {
 public:
  void BindCrComponents() override {}
};

class Loading_StoryViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::CanvasImage> Img_Bg;

  void BindCrComponents() override;
};

class Loading_ExitViewObject : public ViewObject {
 public:
  void BindCrComponents() override {}
};

// The base `PopupViewObject` is what `BasePopupOf` requires, and through it `ViewPopup` reaches
// the root canvas group and the animator.
class SysPopupViewObject : public PopupViewObject {
 public:
  Engine::Ref<GButton> Btn_Confirm;
  Engine::Ref<Engine::Label> TextUI_BtnConfirm;
  Engine::Ref<GButton> Btn_Cancel;
  Engine::Ref<Engine::Label> TextUI_BtnCancel;
  Engine::Ref<Engine::Label> TextUI_Msg;
  Engine::Ref<Engine::Label> TextUI_Title;

  void BindCrComponents() override;
};

}  // namespace Quarn::GameFramework
