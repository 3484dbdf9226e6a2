#pragma once

#include <memory>

#include "engine/package/resource_package.h"

namespace Quarn::GameFramework {

/// Removes the cached files that the package's manifest does not use, on the first launch and then
/// once in seven days. The day is kept in the preference "LastClearDate", and only when the
/// cleaning succeeded. A failure, of the cleaning or of storing the day, is logged and stops
/// nothing.
Engine::Task<> ClearObsoletedCache(std::shared_ptr<Engine::ResourcePackage> package);

}  // namespace Quarn::GameFramework
