#pragma once

#include <span>
#include <string>

#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// Proves the module image at `file` before anything is published with it: its header and shared
/// object are checked here, and then the worker loads it as the player would, mapping and
/// relocating it, resolving its export and registering its types. A loader that crashes on a
/// damaged image ends only the worker. Answers a line naming the file for each reason to refuse
/// it, and none when it loads.
Problems ProveModule(const Engine::Path& file);

/// The worker's job "module": loads the image on its standard input as the player would.
int LoadModuleJob(std::span<const std::string> arguments);

}  // namespace Quarn::Content
