#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/json.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

enum class ForceUpdateVerdict { None, Optional, Force };
ENGINE_ENUM_NAMES(ForceUpdateVerdict, None, Optional, Force);

/// The version gate: what the status service last said should run. Its document, of which only
/// "stage", "ver_info" and "server_url" are required:
///
///     {"stage": "dev",
///      "ver_info": {"server_url", "cdn_url", "content_ver", "res_ver", "code_hash",
///                   "code_hash_hybrid"},
///      "maint": {"on", "msg", "until"},
///      "censor": [{"channel", "appVer", "on", "serverUrl", "cdnUrl", "cnCensor"}],
///      "appver": [{"channel", "minAppVer", "latestAppVer"}]}
class VerInfo {
 public:
  struct CensorEntry {
    std::string Channel;
    std::string AppVer;
    bool On = false;
    std::string ServerUrl;
    std::string CdnUrl;
    bool CnCensor = false;
  };

  struct AppVerEntry {
    std::string Channel;
    std::string MinAppVer;
    std::string LatestAppVer;
  };

  /// The game server's address.
  static std::string Url;
  static bool CnCensor;
  /// The whole last document.
  static Engine::Json Raw;
  /// The first "ver_info" of the process, which names the code that runs; null before it.
  static Engine::Json Start;
  /// The last "ver_info".
  static Engine::Json Latest;
  /// A piece of the internal status service's address. While it is empty, none is internal.
  static std::string InternalDeploymentMarker;

  /// True from a hit of `ApplyCensorForChannel` until the next update.
  static bool AppAuditing();
  static const std::vector<CensorEntry>& CensorEntries();
  static const std::vector<AppVerEntry>& AppVerEntries();
  static bool MaintOn();
  static const std::string& MaintMsg();
  /// In whatever unit the service uses.
  static std::int64_t MaintUntil();

  static Engine::Task<> Init() { return Update(); }
  /// Fetches and applies the whole document. What was applied before a failure stays.
  static Engine::Task<> Update();
  /// Refreshes only the maintenance values and answers `MaintOn`. A failure keeps the last ones.
  static Engine::Task<bool> CheckMaintenance();

  static ForceUpdateVerdict CheckForceUpdate(const std::string& channelId);
  /// Switches to the server of the first entry that is on for this channel and exactly this app
  /// version, if there is one.
  static bool ApplyCensorForChannel(const std::string& channelName);
  /// Such as "dev v1.0.0 " and the resource version.
  static std::string GetDisplayVersion();
};

}  // namespace Quarn::GameFramework
