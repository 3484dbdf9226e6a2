#pragma once

#include <string>

#include "engine/tasks/task.h"

namespace Engine::Android {

struct ConsentTexts {
  std::string title;
  std::string message;
  std::string agree;
  std::string refuse;
};

/// Shows a system dialog over the whole window, and answers whether the user agreed. It needs no
/// camera and none of the app's resources.
Task<bool> ShowConsentDialog(ConsentTexts texts);

}  // namespace Engine::Android
