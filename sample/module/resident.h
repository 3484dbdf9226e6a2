#pragma once

#include "engine/tasks/task.h"

namespace Sample {

/// Gives the house's armchair a resident, who rests beside it or sits down in it. One graph says
/// what she may do and another how a seat is used; the handlers set here carry both out.
Engine::Task<> OpenResident();

}  // namespace Sample
