/*
 * Forwards calls to hooks that are empty until other code sets them; without its hook, a script or
 * status call answers an "ERR" line and an abort does nothing.
 */
#include "boot/devtools/auto_test_bridge.h"

namespace Quarn::GameFramework {

std::function<std::string(const std::string&)> AutoTestBridge::RunScript;
std::function<std::string()> AutoTestBridge::Poll;
std::function<void()> AutoTestBridge::Stop;

// Each calls a copy, since a hook may replace itself.

std::string AutoTestBridge::Run(const std::string& script) {
  if (const auto hook = RunScript) return hook(script);
  return "ERR 自动化框架没挂上(热更侧没注册, 或不是 EDITOR_TOOLS 构建)";
}

std::string AutoTestBridge::Status() {
  if (const auto hook = Poll) return hook();
  return "ERR 自动化框架没挂上";
}

void AutoTestBridge::Abort() {
  if (const auto hook = Stop) hook();
}

}  // namespace Quarn::GameFramework
