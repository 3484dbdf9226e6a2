#pragma once

#include "engine/tasks/task.h"

namespace Sample {

/// Adds the toolbar button that opens a popup with the UI framework's lists and widgets.
Engine::Task<> InstallShowroom();

}  // namespace Sample
