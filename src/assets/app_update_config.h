#pragma once

#include <string>

#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// The record of "AppUpdateConfig.json".
struct AppUpdateConfigData {
  std::string StatusSvcUrl;
  std::string UpdateUrlIos;
  std::string UpdateUrlOfficial;
  std::string UpdateUrlTaptap;
};

/// Where this build asks for its status, and where each channel offers a newer app.
class AppUpdateConfig {
 public:
  static std::string LoadPath();

  /// Reads the file. Asking for an address before then is an error.
  static Engine::Task<> RuntimeInit();
  static const std::string& StatusSvcUrl();
  /// For "ios" or "appstore", "official" and "taptap"; any other id warns and answers "".
  static std::string GetUpdateUrl(const std::string& channelId);
};

}  // namespace Quarn::GameFramework
