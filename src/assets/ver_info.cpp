/*
 * Fetches the status document and keeps its values in process-wide state that the other methods
 * read without fetching. `Update` has to succeed first; `CheckForceUpdate` and
 * `ApplyCensorForChannel` then search the lists it stored. The latter overwrites the server
 * address and censor flag, which the next successful `Update` sets back from the document, so it
 * must be applied again after each one.
 */
#include "assets/ver_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "assets/app_update_config.h"
#include "assets/asset_loader.h"
#include "assets/status_fields.h"
#include "assets/ver_util.h"
#include "boot/services/game_setting.h"
#include "boot/services/log.h"
#include "engine/host/host.h"
#include "engine/net/http.h"

namespace Quarn::GameFramework {
namespace {

using Engine::Json;
using StatusFields::Find;
using StatusFields::Flag;
using StatusFields::Text;

constexpr int kTimeoutSeconds = 10;
// The document holds a few records; this leaves room for a hundred times what they take.
constexpr std::size_t kLargestStatus = std::size_t{1} << 20;

struct Maintenance {
  bool on = false;
  std::string message;
  std::int64_t until = 0;
};

bool appAuditing = false;
Maintenance maintenance;
std::vector<VerInfo::CensorEntry> censorEntries;
std::vector<VerInfo::AppVerEntry> appVerEntries;

const std::string& AppVersion() { return Engine::TheHost().app.version; }

Engine::Task<Json> FetchStatus() {
  std::string address = AppUpdateConfig::StatusSvcUrl();
  if (address.empty()) {
    throw Engine::Error(Engine::ErrorKind::InvalidOperation,
                        "VerInfo: AppUpdateConfig.StatusSvcUrl 未配置");
  }
  // Keeps a query that the configured address already has: "host/s?a=1" goes on with "&stage=dev",
  // "host/s" with "?stage=dev".
  address += address.find('?') == std::string::npos ? "?" : "&";
  address += "stage=" + GameSetting::RuntimeStage();

  const Engine::HttpResponse response = co_await Engine::Http::Get(
      {.url = address, .timeoutSeconds = kTimeoutSeconds, .largestBody = kLargestStatus});
  // Logged here because `EnsureSuccess` then throws, and the address would not be in the log
  // otherwise.
  if (!response.Succeeded()) {
    Log::Warning("VerInfo fetch status failed [" + address + "]: " + response.error);
  }
  response.EnsureSuccess();
  co_return Engine::ParseJson(response.body);
}

Maintenance ReadMaintenance(const Json& document) {
  const Json* maint = Find(document, "maint");
  // No "maint" means no maintenance, so a document without it ends one that was on before.
  if (!maint || maint->is_null()) return {};
  return {Flag(*maint, "on"), Text(*maint, "msg"), StatusFields::Integer(*maint, "until")};
}

VerInfo::CensorEntry ReadCensorEntry(const Json& entry) {
  return {.Channel = Text(entry, "channel"),
          .AppVer = Text(entry, "appVer"),
          .On = Flag(entry, "on"),
          .ServerUrl = Text(entry, "serverUrl"),
          .CdnUrl = Text(entry, "cdnUrl"),
          .CnCensor = Flag(entry, "cnCensor")};
}

VerInfo::AppVerEntry ReadAppVerEntry(const Json& entry) {
  return {Text(entry, "channel"), Text(entry, "minAppVer"), Text(entry, "latestAppVer")};
}

// A member that is missing or no array gives an empty list. One bad entry throws, and the caller's
// old list then stays, as the result is assigned only once it is complete.
template <class Entry>
std::vector<Entry> ReadList(const Json& document, const std::string& name,
                            Entry (*read)(const Json&)) {
  std::vector<Entry> entries;
  if (const Json* list = Find(document, name); list && list->is_array()) {
    for (const Json& entry : *list) entries.push_back(read(entry));
  }
  return entries;
}

std::string DisplayPrefix() {
  const std::string& stage = GameSetting::RuntimeStage();
  if (stage == "dev" || stage == "preview") return stage + " ";
  // The marker is tested for emptiness first, since `find` reports an empty text as present in any
  // address.
  const std::string& marker = VerInfo::InternalDeploymentMarker;
  const bool internal =
      !marker.empty() && AppUpdateConfig::StatusSvcUrl().find(marker) != std::string::npos;
  return internal ? "internal-" : "";
}

}  // namespace

std::string VerInfo::Url;
bool VerInfo::CnCensor = false;
Json VerInfo::Raw;
Json VerInfo::Start;
Json VerInfo::Latest;
std::string VerInfo::InternalDeploymentMarker;

bool VerInfo::AppAuditing() { return appAuditing; }

const std::vector<VerInfo::CensorEntry>& VerInfo::CensorEntries() { return censorEntries; }

const std::vector<VerInfo::AppVerEntry>& VerInfo::AppVerEntries() { return appVerEntries; }

bool VerInfo::MaintOn() { return maintenance.on; }

const std::string& VerInfo::MaintMsg() { return maintenance.message; }

std::int64_t VerInfo::MaintUntil() { return maintenance.until; }

// Applies the document step by step. If "server_url" is missing, `Raw` and `Latest` are already
// new while the address, maintenance values and both lists are still the old ones.
Engine::Task<> VerInfo::Update() {
  // Cleared before the fetch, so auditing is off even when the fetch fails, while `Url` and
  // `CnCensor` keep what a censor entry gave them.
  appAuditing = false;
  Raw = co_await FetchStatus();
  Log::Information(Engine::Format("verinfo update rawJson {0}", Raw.dump()));

  const Json* record = Find(Raw, "ver_info");
  // Without "ver_info" this is null, which makes the `RequiredText` below throw.
  Latest = record ? *record : Json();
  // Set once: later updates change `Latest` but leave this at what the process started with.
  if (Start.is_null() && Latest.is_object()) Start = Latest;
  Url = StatusFields::RequiredText(Latest, "server_url");
  CnCensor = StatusFields::RequiredText(Raw, "stage") == "censor";

  maintenance = ReadMaintenance(Raw);
  censorEntries = ReadList(Raw, "censor", ReadCensorEntry);
  appVerEntries = ReadList(Raw, "appver", ReadAppVerEntry);
}

Engine::Task<bool> VerInfo::CheckMaintenance() {
  try {
    // The new values are read completely before they are assigned, so a bad field cannot leave a
    // mixture of old and new.
    maintenance = ReadMaintenance(co_await FetchStatus());
  } catch (...) {
    Log::Warning(Engine::Format("VerInfo CheckMaintenance failed, keep last MaintOn={0}: {1}",
                                maintenance.on, Engine::CaughtError().Message()));
  }
  co_return maintenance.on;
}

// Takes the first entry for the channel. With app 1.2.0, a minimum of 1.3.0 gives Force; a minimum
// of 1.1.0 and a latest of 1.3.0 give Optional.
ForceUpdateVerdict VerInfo::CheckForceUpdate(const std::string& channelId) {
  const auto entry = std::ranges::find(appVerEntries, channelId, &AppVerEntry::Channel);
  if (channelId.empty() || entry == appVerEntries.end()) return ForceUpdateVerdict::None;

  const auto appIsOlderThan = [](const std::string& version) {
    // An empty version sets no limit. Without this test it would only be compared as 0.
    return !version.empty() && VerUtil::CompareAppVer(AppVersion(), version) < 0;
  };
  // The minimum comes first, because an app below it is usually below the latest version too and
  // would get the milder verdict.
  if (appIsOlderThan(entry->MinAppVer)) return ForceUpdateVerdict::Force;
  if (appIsOlderThan(entry->LatestAppVer)) return ForceUpdateVerdict::Optional;
  return ForceUpdateVerdict::None;
}

bool VerInfo::ApplyCensorForChannel(const std::string& channelName) {
  if (channelName.empty()) return false;
  const auto hit = std::ranges::find_if(censorEntries, [&](const CensorEntry& entry) {
    // Versions are compared as texts here, so "1.0" does not match "1.0.0", though `CompareAppVer`
    // calls them equal.
    return entry.On && entry.Channel == channelName && entry.AppVer == AppVersion();
  });
  if (hit == censorEntries.end()) {
    Log::Information(Engine::Format(
        "VerInfo ApplyCensorForChannel no match channel[{0}] appVer[{1}]; keep serverUrl[{2}] "
        "cnCensor[{3}]",
        channelName, AppVersion(), Url, CnCensor));
    return false;
  }

  Url = hit->ServerUrl;
  CnCensor = hit->CnCensor;
  appAuditing = true;
  if (!hit->CdnUrl.empty()) {
    Log::Warning("VerInfo ApplyCensorForChannel channel[" + channelName + "] entry has cdnUrl[" +
                 hit->CdnUrl + "] but content CDN switch is not supported in this model; ignored.");
  }
  Log::Information(Engine::Format(
      "VerInfo ApplyCensorForChannel HIT channel[{0}] appVer[{1}] -> serverUrl[{2}] cnCensor[{3}] "
      "appAuditing[true]",
      channelName, AppVersion(), Url, CnCensor));
  return true;
}

std::string VerInfo::GetDisplayVersion() {
  const std::string& resVersion = AssetLoader::ResVersion();
  // Before a resource version is known, this reads like "dev v1.0.0 ?".
  return DisplayPrefix() + "v" + AppVersion() + " " + (resVersion.empty() ? "?" : resVersion);
}

}  // namespace Quarn::GameFramework
