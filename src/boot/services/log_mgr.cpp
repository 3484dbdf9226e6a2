#include "boot/services/log_mgr.h"

#include <utility>

#include "boot/services/log.h"
#include "boot/services/log_file_sink.h"
#include "engine/host/host.h"
#include "engine/host/time.h"

namespace Quarn::GameFramework {
namespace {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

bool _inited = false;
thread_local bool _isHandlingLog = false;

bool IsLogWrittenBefore(const fs::directory_entry& entry, Engine::DateTime cutoff) {
  const std::string name = entry.path().filename();
  if (!name.starts_with("game-") || !name.ends_with(".log")) return false;
  std::error_code failure;
  const fs::file_time_type written = entry.last_write_time(failure);
  return !failure && entry.is_regular_file(failure) && chrono::file_clock::to_sys(written) < cutoff;
}

void CleanOldLogs(const fs::path& folder, Engine::DateTime now) {
  int removed = 0;
  std::error_code listing;
  for (fs::directory_iterator entry(folder, listing); entry != fs::directory_iterator();
       entry.increment(listing)) {
    std::error_code ignored;
    if (IsLogWrittenBefore(*entry, now - chrono::days(3)) && fs::remove(*entry, ignored)) ++removed;
  }
  if (removed > 0) {
    Log::Information("CleanOldLogs removed {0} log file(s) older than 3 days", removed);
  }
}

}  // namespace

void LogMgr::InitLog() {
  if (std::exchange(_inited, true)) return;
  const Engine::Host& host = Engine::TheHost();
  const LogLevel minimum = host.IsMobile() ? LogLevel::Information : LogLevel::Debug;

  const Engine::DateTime now = Engine::Time::Wall();
  const auto sinceMidnight =
      chrono::floor<chrono::seconds>(Engine::LocalTime(now).time.to_duration());
  const fs::path folder = host.dataFolder / "Logs";
  fs::create_directories(folder);
  // What the engine catches, such as a shader that does not compile, reaches the file too.
  Engine::Console::AddListener(HandleLog);
  Log::Configure(
      minimum, std::make_shared<LogFileSink>(Engine::Format(
                   "{0}/game-{1:yyyyMMdd}-{2}.log", folder.string(), now, sinceMidnight.count())));

  Log::Information(
      "==================== APP START ==================== version={Ver} platform={Plat} "
      "minLevel={Min}",
      host.app.version, host.platform, minimum);
  CleanOldLogs(folder, now);
}

void LogMgr::HandleLog(const std::string& logString, const std::string& stackTrace,
                       Engine::LogType type) {
  if (type != Engine::LogType::Exception || std::exchange(_isHandlingLog, true)) return;
  // A failure goes to the console, and the guard keeps it from coming back here.
  Engine::CallGuarded([&] {
    Log::Fatal(
        Engine::Format("FatalErr[{0}]\nMessage:{1}\nStackTrace:{2}", type, logString, stackTrace));
  });
  _isHandlingLog = false;
}

}  // namespace Quarn::GameFramework
