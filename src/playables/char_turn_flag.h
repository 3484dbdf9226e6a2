#pragma once

#include "engine/base/enum_names.h"

namespace r417::GameCore {

/// Which way a character faces.
enum class CharTurnFlag { FrontR, FrontL, BackL, BackR };
ENGINE_ENUM_NAMES(CharTurnFlag, FrontR, FrontL, BackL, BackR);

}  // namespace r417::GameCore
