#pragma once

#include "boot/services/log.h"
#include "engine/host/host.h"

namespace Quarn::GameFramework {

/// Ends the application after this frame, with the reason as the last line of the log file.
inline void CloseLogAndQuit() {
  Log::CloseAndFlush();
  Engine::RequestQuit();
}

}  // namespace Quarn::GameFramework
