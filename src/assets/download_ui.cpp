#include "assets/download_ui.h"

#include "boot/services/log.h"

namespace Quarn::GameFramework::DownloadUi {

void ShowProgress() {}

void SetProgress(float /*value*/, float /*seconds*/) {}

void SetProgressText(const std::string& /*text*/) {}

Engine::Task<bool> AskToRetry(std::string failure) {
  Log::Error(failure);
  throw Engine::Error(Engine::ErrorKind::WebRequest, failure);
  co_return false;
}

}  // namespace Quarn::GameFramework::DownloadUi
