#pragma once

#include "playables/behavior_bridge.h"

namespace r417::GameCore {

/// Sets the six handlers by which a preview starts, animates, moves and sorts its characters.
void SetMockCharacterHandlers(BehaviorBridge& bridge);

}  // namespace r417::GameCore
