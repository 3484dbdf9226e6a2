/*
 * Shows one shared popup for errors, updates and maintenance. The questions go through `Ask`,
 * which demands a closed popup and returns the answer, while the maintenance and forced update
 * notices go through `ReplaceWith`, which takes over an open one. Either way `Fill` writes the
 * texts and buttons before the popup opens. `Init` has to finish before `Instance` can give the
 * popup out.
 */
#include "ui/sys_popup.h"

#include "boot/services/loc_string_mgr.h"
#include "boot/services/log.h"
#include "engine/canvas/label.h"
#include "engine/host/host.h"
#include "engine/scene/scene.h"
#include "ui/g_button.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr const char* kMaintainTitle = "维护通知";
constexpr const char* kMaintainMessage = "服务器维护中,请稍后再试";
constexpr const char* kUpdateTitle = "更新提示";
constexpr const char* kUpdateCaption = "去更新";
constexpr const char* kContentTitle = "资源错误";
constexpr const char* kContentMessage = "游戏资源有误，请稍后重试。";
constexpr const char* kStorageTitle = "存储空间不足";
constexpr const char* kStorageMessage = "设备存储空间不足，请清理空间后重试。";

std::string Or(const std::string& msg, const char* usual) { return msg.empty() ? usual : msg; }

}  // namespace

Task<> SysPopup::Init() {
  const std::shared_ptr<SysPopup> popup = co_await Create<SysPopup>("MainScene/SysPopup", true);
  Scenes::KeepAcrossLoads(*popup->ViewObject().Object);
  // Registered last, so `Instance` gives the popup out only when it is made and kept across scene
  // loads.
  GameInstance::Add(popup);
}

std::shared_ptr<SysPopup> SysPopup::Instance() { return GameInstance::Get<SysPopup>(); }

Ref<GButton> SysPopup::BtnConfirm() const { return ViewObject().Btn_Confirm; }

Ref<GButton> SysPopup::BtnCancel() const { return ViewObject().Btn_Cancel; }

Task<PopupResult> SysPopup::OpenNetErr(CancellationToken token, std::string cause) {
  co_return co_await Ask(
      {UseBtns::Both, LocStringMgr::Get("TitleNetErr"), LocStringMgr::Get("NetErr"),
       LocStringMgr::Get("Retry"), LocStringMgr::Get("Close"), std::move(cause)},
      token);
}

Task<PopupResult> SysPopup::OpenResUpdateErr(CancellationToken token, std::string cause) {
  co_return co_await Ask(
      {UseBtns::Both, LocStringMgr::Get("TitleNetErr"), LocStringMgr::Get("UpdateErr"),
       LocStringMgr::Get("Retry"), LocStringMgr::Get("QuitGame"), std::move(cause)},
      token);
}

Task<PopupResult> SysPopup::OpenContentErr(CancellationToken token, std::string cause) {
  co_return co_await Ask({UseBtns::Both, kContentTitle, kContentMessage, LocStringMgr::Get("Retry"),
                          LocStringMgr::Get("QuitGame"), std::move(cause)},
                         token);
}

Task<PopupResult> SysPopup::OpenStorageErr(CancellationToken token, std::string cause) {
  co_return co_await Ask({UseBtns::Both, kStorageTitle, kStorageMessage, LocStringMgr::Get("Retry"),
                          LocStringMgr::Get("QuitGame"), std::move(cause)},
                         token);
}

// The kind of the error picks the text, and its summary goes along as the cause. A `Storage` error
// gets `kStorageTitle`; a kind without a branch here, such as `General`, gets the update error.
Task<PopupResult> SysPopup::OpenErrFor(Error failure, CancellationToken token) {
  if (failure.Kind() == ErrorKind::Content) {
    co_return co_await OpenContentErr(token, failure.Summary());
  }
  if (failure.Kind() == ErrorKind::Storage) {
    co_return co_await OpenStorageErr(token, failure.Summary());
  }
  co_return co_await OpenResUpdateErr(token, failure.Summary());
}

Task<PopupResult> SysPopup::OpenOptionalUpdate(std::string msg) {
  // The empty cause makes `Fill` log the title alone, and the empty token leaves the caller no way
  // to cancel the question.
  co_return co_await Ask({UseBtns::Both, kUpdateTitle, Or(msg, "有新版本可用，是否前往更新？"),
                          kUpdateCaption, "稍后", ""},
                         {});
}

Task<> SysPopup::OpenMaintain(std::string msg) {
  // `buttons` stays unset, which hides both buttons, so the notice remains until code closes it,
  // as `CloseMaintain` does.
  ReplaceWith({.title = kMaintainTitle, .message = Or(msg, kMaintainMessage)});
  co_await InstantOpen();
}

Task<> SysPopup::OpenMaintainQuit(std::string msg) {
  ReplaceWith({.buttons = UseBtns::OnlyConfirm,
               .title = kMaintainTitle,
               .message = Or(msg, kMaintainMessage),
               .confirm = "退出游戏"});
  // The result is not looked at: the quit is requested whichever way the popup ends.
  co_await Open();
  RequestQuit();
}

Task<> SysPopup::OpenForceUpdate(std::string msg) {
  ReplaceWith({.buttons = UseBtns::OnlyConfirm,
               .title = kUpdateTitle,
               .message = Or(msg, "检测到新版本，请更新后继续游戏"),
               .confirm = kUpdateCaption});
  co_await Open();
}

Task<PopupResult> SysPopup::Ask(Notice notice, CancellationToken token) {
  // Comes before `Fill`, so that a refused question leaves the texts and buttons of the open popup
  // untouched.
  RequireClosed();
  Fill(notice);
  co_return co_await Open(token);
}

// Opening is left to the caller, since `OpenMaintain` uses `InstantOpen` and the other notices use
// `Open`.
void SysPopup::ReplaceWith(const Notice& notice) {
  Fill(notice);
  if (Opening()) InstantClose();
}

void SysPopup::Fill(const Notice& notice) const {
  // The cause goes to the log only; no label shows it.
  Log::Information(notice.cause.empty()
                       ? Format("[SysPopup] shows \"{0}\"", notice.title)
                       : Format("[SysPopup] shows \"{0}\" for {1}", notice.title, notice.cause));
  const SysPopupViewObject& view = ViewObject();
  SetBtns(notice.buttons);
  view.TextUI_Title->SetText(notice.title);
  view.TextUI_Msg->SetText(notice.message);
  // A caption that is not given keeps its last text. After an optional update, a forced one sets
  // only the confirm caption, and "稍后" stays on the cancel button, which is hidden.
  if (notice.confirm) view.TextUI_BtnConfirm->SetText(*notice.confirm);
  if (notice.cancel) view.TextUI_BtnCancel->SetText(*notice.cancel);
}

// Each button shows unless the choice is the other one alone: `OnlyConfirm` differs from
// `OnlyCancel`, so confirm goes on and cancel off. The test for a value has to come first, because
// an empty optional compares unequal to both and would switch both buttons on.
void SysPopup::SetBtns(std::optional<UseBtns> buttons) const {
  if (BtnConfirm()) BtnConfirm()->Owner().SetActive(buttons && buttons != UseBtns::OnlyCancel);
  if (BtnCancel()) BtnCancel()->Owner().SetActive(buttons && buttons != UseBtns::OnlyConfirm);
}

}  // namespace Quarn::GameFramework
