#pragma once

#include "engine/tasks/task.h"

namespace Sample {

/// Builds "Home": a house whose furniture is ordered by its floor's row scan, and a terrace whose
/// furniture is ordered by a sorting controller. The toolbar fades the roof and shows the
/// controller's sub-graphs. What the validation scans find in the templates goes to the log.
Engine::Task<> OpenHouse();

}  // namespace Sample
