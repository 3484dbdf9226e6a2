#pragma once

#include <string>

#include "engine/base/console.h"

namespace Quarn::GameFramework {

/// Sets up the logger: the console, and one file per launch in the data folder's "Logs".
class LogMgr {
 public:
  /// Also deletes the logs that are older than three days, and sets `HandleLog` to hear the
  /// console. Only the first call does anything.
  static void InitLog();

  /// Logs the console's warnings and errors as they are, and its exceptions, which the engine
  /// writes where it catches a failure, as fatal events.
  static void HandleLog(const std::string& logString, const std::string& stackTrace,
                        Engine::LogType type);

  // "[s]" in a colour tag.
  static std::string Cyan(const std::string& s) { return "<color=cyan>[" + s + "]</color>"; }
  static std::string Red(const std::string& s) { return "<color=red>[" + s + "]</color>"; }
  static std::string Yellow(const std::string& s) { return "<color=yellow>[" + s + "]</color>"; }
};

}  // namespace Quarn::GameFramework
