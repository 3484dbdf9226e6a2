/*
 * Fills the references of the built-in view objects, each from the string key that its template's
 * hub gives the component. Here the keys repeat the member names, but the compiler does not
 * compare them, so renaming a key means changing the template too.
 */
#include "ui/built_in_view_objects.h"

#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/slider.h"
#include "engine/render/camera.h"
#include "ui/g_button.h"

namespace Quarn::GameFramework {

void AudioMgrViewObject::BindCrComponents() {
  Bind(Tr_AuListener, "Tr_AuListener");
  Bind(Tr_TempSE, "Tr_TempSE");
  Bind(Au_SE_Click, "Au_SE_Click");
  Bind(Au_BGM, "Au_BGM");
  Bind(Tr_Root, "Tr_Root");
}

void CameraMgrViewObject::BindCrComponents() {
  Bind(Camera_UI, "Camera_UI");
  Bind(Camera_Default, "Camera_Default");
  Bind(Camera_Base, "Camera_Base");
}

void LoadingPopupViewObject::BindCrComponents() {
  Bind(Canvas_Root, "Canvas_Root");
  // These four are hubs themselves, each with its own list of keys.
  Bind(SubHub_Loading_Big, "SubHub_Loading_Big");
  Bind(SubHub_Loading_Small, "SubHub_Loading_Small");
  Bind(SubHub_Loading_Story, "SubHub_Loading_Story");
  Bind(SubHub_Loading_Exit, "SubHub_Loading_Exit");
}

void Loading_BigViewObject::BindCrComponents() {
  Bind(TextUI_Down, "TextUI_Down");
  Bind(Slider_ProgressBar, "Slider_ProgressBar");
  Bind(TextUI_Top, "TextUI_Top");
  // `Loading_StoryViewObject` uses this key as well; they do not clash, since a hub searches only
  // its own entries.
  Bind(Img_Bg, "Img_Bg");
}

void Loading_StoryViewObject::BindCrComponents() { Bind(Img_Bg, "Img_Bg"); }

void SysPopupViewObject::BindCrComponents() {
  Bind(Btn_Confirm, "Btn_Confirm");
  Bind(TextUI_BtnConfirm, "TextUI_BtnConfirm");
  Bind(Btn_Cancel, "Btn_Cancel");
  Bind(TextUI_BtnCancel, "TextUI_BtnCancel");
  Bind(TextUI_Msg, "TextUI_Msg");
  Bind(TextUI_Title, "TextUI_Title");
}

}  // namespace Quarn::GameFramework
