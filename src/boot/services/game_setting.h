#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

enum class LanguageType { CN, TW, JP, EN };
ENGINE_ENUM_NAMES(LanguageType, CN, TW, JP, EN);

/// The record of "GameSetting.json".
struct GameSettingData {
  std::string ProjName;
  std::string Company;
  std::string AppStage;
  std::string HotUpdateEntrance;
  std::string ClientId;
};

/// The configuration of this build, and fixed facts about the platform that it runs on.
class GameSetting {
 public:
  // Preference keys. Outside an editor only LANGUAGE is read.
  static constexpr auto LOCAL_SERVER_MODE = "LOCAL_SERVER_MODE";
  static constexpr auto LOCAL_DLL_MODE = "LOCAL_DLL_MODE";
  static constexpr auto LOCAL_JSON_MODE = "LOCAL_JSON_MODE";
  static constexpr auto LOCAL_JSON_DIR = "LOCAL_JSON_DIR";
  static constexpr auto LANGUAGE = "LANGUAGE";
  static constexpr auto SKIP_TUTORIAL = "SKIP_TUTORIAL";
  static constexpr auto DEBRIS_QUICK_CLEAR = "DEBRIS_QUICK_CLEAR";
  static constexpr auto EDITOR_STAGE = "-EDITOR_STAGE";

  static constexpr std::array LanguageNames = {"cn", "tw", "jp", "en"};

  /// Reads "GameSetting.json". The values below it are empty until then.
  static Engine::Task<> RuntimeInit();
  static const std::string& ProjName();
  static const std::string& Company();
  static const std::string& AppStage();
  /// The full name of the hot-update code's entry type.
  static const std::string& HotUpdateEntrance();
  /// `AppStage` on a phone, else "dev".
  static const std::string& RuntimeStage();
  static bool IsDev() { return RuntimeStage() == "dev"; }

  static std::string LoadPath();
  static bool RunningOnMobile();
  /// The platform's folder on the CDN: "iOS" or, everywhere else, "Android".
  static std::string Platform();
  static int LanguageIdx();
  /// A stored index outside `LanguageNames` is an out-of-range error.
  static std::string LanguageName();
  /// The built-in libraries whose metadata is supplemented before hot-update code runs on a phone.
  static const std::vector<std::string>& PatchedAOTAssemblyList();

  // Switches that only an editor can turn on.
  static bool LocalDllMode() { return false; }
  static bool SkipTutorial() { return false; }
  static bool DebrisQuickClear() { return false; }
  static bool LocalJsonMode() { return false; }
  static bool LocalServerMode() { return false; }
  static std::string LocalJsonDir() { return {}; }

  /// `key`, made particular to this project.
  static std::string EditorKey(const std::string& key);
};

}  // namespace Quarn::GameFramework
