/*
 * Fills one shared record from the configuration file and serves it through accessors, beside
 * facts taken from the host and the stored preferences. RuntimeInit has to run before the record's
 * accessors are useful. They return references into the shared state, so a later RuntimeInit shows
 * through them.
 */
#include "boot/services/game_setting.h"

#include "boot/services/config_file.h"
#include "boot/services/log.h"
#include "engine/host/host.h"
#include "engine/host/preferences.h"

namespace Quarn::GameFramework {
namespace {

GameSettingData data;
std::string runtimeStage;

}  // namespace

Engine::Task<> GameSetting::RuntimeInit() {
  // Nothing is awaited: the file is read and parsed in one go. If either throws, the record and
  // the runtime stage keep their former values.
  const ConfigFile file(LoadPath());
  file.Read({{"ProjName", &data.ProjName},
             {"Company", &data.Company},
             {"AppStage", &data.AppStage},
             {"HotUpdateEntrance", &data.HotUpdateEntrance},
             {"ClientId", &data.ClientId}});
  // Must follow Read, which sets AppStage. With "prod" in the file a phone gets "prod" and a
  // desktop gets "dev", so IsDev holds there whatever the file says.
  runtimeStage = RunningOnMobile() ? data.AppStage : "dev";
  Log::Information("GameSetting RuntimeInit " + file.Text() + " AppStage" + data.AppStage);
  co_return;
}

const std::string& GameSetting::ProjName() { return data.ProjName; }

const std::string& GameSetting::Company() { return data.Company; }

const std::string& GameSetting::AppStage() { return data.AppStage; }

const std::string& GameSetting::HotUpdateEntrance() { return data.HotUpdateEntrance; }

const std::string& GameSetting::RuntimeStage() { return runtimeStage; }

std::string GameSetting::LoadPath() {
  return Engine::TheHost().StreamingAssetsFolder() / "GameSetting.json";
}

bool GameSetting::RunningOnMobile() { return Engine::TheHost().IsMobile(); }

std::string GameSetting::Platform() {
  return Engine::TheHost().platform == Engine::Platform::IPhone ? "iOS" : "Android";
}

int GameSetting::LanguageIdx() { return Engine::Preferences::GetInt(LANGUAGE); }

// The stored number indexes LanguageNames, whose order matches LanguageType: 2 is JP and gives
// "jp".
std::string GameSetting::LanguageName() { return Engine::At(LanguageNames, LanguageIdx()); }

const std::vector<std::string>& GameSetting::PatchedAOTAssemblyList() {
  static const std::vector<std::string> names = {
      "Engine.Tweening",    "Engine.ProtocolBuffers", "Quarn.GameFramework.Runtime",
      "Engine.Json",        "Engine.ScrollList",      "Engine.Logging",
      "Engine.Collections", "Engine.Tasks",           "Engine.Behavior",
      "Engine.Core",        "Engine.Serialization",   "Engine.Properties",
      "Engine.Yaml",        "Engine.Dialogue",        "Engine.Base"};
  return names;
}

// The folder makes the key differ between project copies: "K" in "/work/a" becomes "K_/work/a".
std::string GameSetting::EditorKey(const std::string& key) {
  return key + "_" + Engine::TheHost().appFolder.string();
}

}  // namespace Quarn::GameFramework
