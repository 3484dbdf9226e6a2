#pragma once

#include <functional>
#include <string>

namespace Quarn::GameFramework {

/// The hooks through which the hot-update code offers its test automation.
class AutoTestBridge {
 public:
  /// Starts a script and answers a line, which begins with "ERR" if it did not start.
  static std::function<std::string(const std::string& script)> RunScript;
  /// The status; its first line contains " Running " while a script runs.
  static std::function<std::string()> Poll;
  static std::function<void()> Stop;

  static bool Ready() { return RunScript && Poll; }

  // Without their hook, these answer an "ERR" line or do nothing.
  static std::string Run(const std::string& script);
  static std::string Status();
  static void Abort();
};

}  // namespace Quarn::GameFramework
