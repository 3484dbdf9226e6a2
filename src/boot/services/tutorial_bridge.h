#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Quarn::GameFramework {

/// Carries the buttons' click messages to the tutorial of the hot-update code.
class TutorialBridge {
 public:
  /// Null until the hot-update code installs one.
  static std::shared_ptr<TutorialBridge> Instance;

  /// Receives "BtnClick" and "BtnClickDone" with the button's hierarchy path, and "ScrollBtnClick"
  /// and "ScrollBtnClickDone" with the content id of the cell around it. Must be set.
  std::function<void(const std::string& kind, const std::string& argument)> SendMessage;

  /// Sends through `Instance`, if there is one.
  static void Send(const std::string& kind, const std::string& argument);
};

}  // namespace Quarn::GameFramework
