#pragma once

#include <memory>
#include <optional>
#include <string>

#include "boot/services/game_instance.h"
#include "ui/base_popup.h"
#include "ui/built_in_view_objects.h"

namespace Quarn::GameFramework {

/// The resident popup for what goes wrong before and beneath the game. An empty `msg` stands for
/// the usual text of its kind. The log has the title of each that is shown, and the `cause` of an
/// error's: the error behind it.
class SysPopup : public BasePopupOf<SysPopupViewObject>, public IPersistentGameInstance {
 public:
  enum class UseBtns { Both, OnlyConfirm, OnlyCancel };

  /// Makes it from the built-in resource "MainScene/SysPopup", and registers it.
  static Engine::Task<> Init();
  /// Null before `Init`.
  static std::shared_ptr<SysPopup> Instance();

  // While the popup is open these fail, and change nothing.
  /// `Confirm` means retry, and `Cancel` close.
  Engine::Task<PopupResult> OpenNetErr(Engine::CancellationToken token = {},
                                       std::string cause = {});
  /// `Confirm` means retry, and `Cancel` quit.
  Engine::Task<PopupResult> OpenResUpdateErr(Engine::CancellationToken token = {},
                                             std::string cause = {});
  /// As `OpenResUpdateErr`, for content that arrived whole but is wrong, which the network is not
  /// to blame for.
  Engine::Task<PopupResult> OpenContentErr(Engine::CancellationToken token = {},
                                           std::string cause = {});
  /// As `OpenResUpdateErr`, for a device whose storage has no room for what it is to keep.
  Engine::Task<PopupResult> OpenStorageErr(Engine::CancellationToken token = {},
                                           std::string cause = {});
  /// `OpenContentErr` for a content error, `OpenStorageErr` for a storage error, else
  /// `OpenResUpdateErr`.
  Engine::Task<PopupResult> OpenErrFor(Engine::Error failure, Engine::CancellationToken token = {});
  Engine::Task<PopupResult> OpenOptionalUpdate(std::string msg = {});

  // These replace what is open, whose caller gets `Cancel`.
  /// Has no buttons, and ends once it is shown.
  Engine::Task<> OpenMaintain(std::string msg = {});
  /// Quits the application after the answer.
  Engine::Task<> OpenMaintainQuit(std::string msg = {});
  Engine::Task<> OpenForceUpdate(std::string msg = {});

  void CloseMaintain() { InstantClose(); }

  Engine::Ref<GButton> BtnConfirm() const override;
  Engine::Ref<GButton> BtnCancel() const override;
  Engine::Ref<GButton> BtnBlock() const override { return BtnCancel(); }
  void DestroyInstance() override {}

 private:
  struct Notice {
    /// Nothing for no buttons.
    std::optional<UseBtns> buttons;
    std::string title;
    std::string message;
    /// An absent caption stays as it is.
    std::optional<std::string> confirm;
    std::optional<std::string> cancel;
    std::string cause;
  };

  void SetBtns(std::optional<UseBtns> buttons) const;
  void Fill(const Notice& notice) const;
  void ReplaceWith(const Notice& notice);
  Engine::Task<PopupResult> Ask(Notice notice, Engine::CancellationToken token);
};

}  // namespace Quarn::GameFramework
