#pragma once

#include <string>

#include "engine/base/files.h"
#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Lets a test host drive `AutoTestBridge` through files in the data folder's "autotest":
///
///     run.txt     a script to start; a line "include NAME" stands for that file
///     abort.txt   asks to stop it
///     status.txt  the answer, and then the status for as long as the script runs
class AutoTestDeviceTrigger : public Engine::Component {
 public:
  static constexpr auto DIR_NAME = "autotest";
  static constexpr double POLL_INTERVAL = 1;
  static constexpr double STATUS_INTERVAL = 2;

  /// On an object of its own that outlives scene loads.
  static void Install();

 private:
  void OnCreate() override;
  void OnUpdate() override;

  void LookAtFolder();
  std::string StartScript(const std::string& script);
  void WriteStatus();
  std::string Expand(const std::string& script, int depth) const;
  std::string Include(const std::string& name, int depth) const;

  Engine::Path dir_;
  double nextPoll_ = 0;
  double nextStatus_ = 0;
  bool running_ = false;
};

}  // namespace Quarn::GameFramework
