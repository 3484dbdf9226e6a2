#include "assets/download_ui.h"

#include "boot/services/log.h"
#include "boot/services/quit.h"
#include "ui/loading_popup.h"
#include "ui/sys_popup.h"

namespace Quarn::GameFramework::DownloadUi {

void ShowProgress() {
  if (LoadingPopup::Exists()) LoadingPopup::Show("loading1");
}

void SetProgress(float value, float seconds) {
  if (LoadingPopup::Exists()) LoadingPopup::SetValue(value, seconds);
}

void SetProgressText(const std::string& text) {
  if (LoadingPopup::Exists()) LoadingPopup::SetLabelText(text, 0);
}

Engine::Task<bool> ShowErrorPopup(std::string failure, Engine::ErrorKind kind) {
  using Engine::ErrorKind;
  Log::Error(failure);
  const bool storage = kind == ErrorKind::Storage;
  const std::shared_ptr<SysPopup> popup = SysPopup::Instance();
  if (!popup) throw Engine::Error(storage ? ErrorKind::Storage : ErrorKind::WebRequest, failure);
  const PopupResult answer = storage ? co_await popup->OpenStorageErr({}, failure)
                                     : co_await popup->OpenResUpdateErr({}, failure);
  if (answer != PopupResult::Cancel) co_return true;
  CloseLogAndQuit();
  co_return false;
}

}  // namespace Quarn::GameFramework::DownloadUi
