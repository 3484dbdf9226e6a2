#include "boot/services/log_mgr.h"

#include <utility>
#include <vector>

#include "boot/services/log.h"
#include "boot/services/log_file_sink.h"
#include "engine/base/own_folder.h"
#include "engine/host/host.h"
#include "engine/host/time.h"

namespace Quarn::GameFramework {
namespace {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

bool _inited = false;
thread_local bool _isHandlingLog = false;

bool IsLogWrittenBefore(const Engine::OwnFolder::Entry& entry, Engine::DateTime cutoff) {
  return entry.kind == Engine::OwnFolder::Entry::Kind::File && entry.name.starts_with("game-") &&
         entry.name.ends_with(".log") && entry.written < cutoff;
}

/// Only files of its own, in its own folder: a link is never followed, nor removed. A file that
/// cannot be removed is skipped and a folder that cannot be listed ends the cleaning, silently.
void CleanOldLogs(const Engine::OwnFolder& folder, Engine::DateTime now) {
  std::vector<Engine::OwnFolder::Entry> entries;
  try {
    entries = folder.Entries();
  } catch (const Engine::Error&) {
    return;
  }
  int removed = 0;
  for (const Engine::OwnFolder::Entry& entry : entries) {
    if (!IsLogWrittenBefore(entry, now - chrono::days(3))) continue;
    try {
      folder.Remove(entry.name);
      ++removed;
    } catch (const Engine::Error&) {
    }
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
  // What the engine catches, such as a shader that does not compile, reaches the file too.
  Engine::Console::AddListener(HandleLog);
  std::shared_ptr<LogFileSink> sink;
  try {
    sink = std::make_shared<LogFileSink>(
        Engine::OwnFolder::Make(host.dataFolder, folder),
        Engine::Format("game-{0:yyyyMMdd}-{1}.log", now, sinceMidnight.count()));
    Log::Configure(minimum, sink);
  } catch (...) {
    // The console has every line anyway.
    Log::Configure(minimum, nullptr);
    Engine::Console::Warning("The log goes to the console only: " +
                             Engine::CaughtError().Message());
  }

  Log::Information(
      "==================== APP START ==================== version={Ver} platform={Plat} "
      "minLevel={Min}",
      host.app.version, host.platform, minimum);
  if (sink) CleanOldLogs(sink->Folder(), now);
}

void LogMgr::HandleLog(const std::string& logString, const std::string& stackTrace,
                       Engine::LogType type) {
  if (type == Engine::LogType::Warning || type == Engine::LogType::Error) {
    Log::FromConsole(type == Engine::LogType::Warning ? LogLevel::Warning : LogLevel::Error,
                     logString);
    return;
  }
  if (type != Engine::LogType::Exception || std::exchange(_isHandlingLog, true)) return;
  // A failure goes to the console, and the guard keeps it from coming back here.
  Engine::CallGuarded([&] {
    Log::Fatal(
        Engine::Format("FatalErr[{0}]\nMessage:{1}\nStackTrace:{2}", type, logString, stackTrace));
  });
  _isHandlingLog = false;
}

}  // namespace Quarn::GameFramework
