#pragma once

#include "engine/tasks/task.h"

namespace Sample {

/// Lays grass, a road and a river around the house. The toolbar gives out brushes for the road and
/// the water, lets the water rise and fall, and moves the camera along the river.
Engine::Task<> OpenLandscape();

}  // namespace Sample
