#include "assets/app_update_config.h"

#include <optional>

#include "boot/services/config_file.h"
#include "boot/services/log.h"
#include "engine/host/host.h"

namespace Quarn::GameFramework {
namespace {

std::optional<AppUpdateConfigData> data;

const AppUpdateConfigData& Data() { return Engine::Require(data, "the update configuration"); }

}  // namespace

std::string AppUpdateConfig::LoadPath() {
  return Engine::TheHost().StreamingAssetsFolder() / "AppUpdateConfig.json";
}

Engine::Task<> AppUpdateConfig::RuntimeInit() {
  const ConfigFile file(LoadPath());
  AppUpdateConfigData read;
  file.Read({{"StatusSvcUrl", &read.StatusSvcUrl},
             {"UpdateUrlIos", &read.UpdateUrlIos},
             {"UpdateUrlOfficial", &read.UpdateUrlOfficial},
             {"UpdateUrlTaptap", &read.UpdateUrlTaptap}});
  data = std::move(read);
  Log::Information("AppUpdateConfig RuntimeInit " + file.Text());
  co_return;
}

const std::string& AppUpdateConfig::StatusSvcUrl() { return Data().StatusSvcUrl; }

std::string AppUpdateConfig::GetUpdateUrl(const std::string& channelId) {
  if (channelId == "ios" || channelId == "appstore") return Data().UpdateUrlIos;
  if (channelId == "official") return Data().UpdateUrlOfficial;
  if (channelId == "taptap") return Data().UpdateUrlTaptap;
  Log::Warning("AppUpdateConfig GetUpdateUrl unknown channelId[" + channelId + "], no update url.");
  return {};
}

}  // namespace Quarn::GameFramework
