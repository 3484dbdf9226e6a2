#pragma once

#include "engine/tasks/task.h"

namespace Sample {

/// Fills the cheat panel, which the right mouse button shows, and offers the device auto-test a
/// script language with one command a line:
///
///     log TEXT     writes to the log
///     wait MS      waits that many milliseconds
///     click PATH   clicks the button at that hierarchy path: MainView/Canvas/Header/Restart
Engine::Task<> InstallDevTools();

}  // namespace Sample
