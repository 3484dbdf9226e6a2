#pragma once

#include <string>

#include "engine/base/enum_names.h"

// What the furniture nodes hand to their handlers.

namespace r417::GameCore {

/// Which way a character faces.
enum class CharTurnFlag { FrontR, FrontL, BackL, BackR };
ENGINE_ENUM_NAMES(CharTurnFlag, FrontR, FrontL, BackL, BackR);

struct FurPlayableStartActionArgs {
  int FurEntityInsId = 0;
  int CharIndex = 0;
  CharTurnFlag InitialTurnFlag = CharTurnFlag::FrontR;
  int InitialSortingOrder = 0;
  /// Into the slot's `ParentList`.
  int InitialParentIndex = 0;
};

struct FurPlayablePlayCharAnimationActionArgs {
  int FurEntityInsId = 0;
  int CharIndex = 0;
  CharTurnFlag TurnFlag = CharTurnFlag::FrontR;
  std::string AnimationName;
  int LoopCountMin = 1;
  int LoopCountMax = 0;
  std::string EmoName;
  bool EnableMove = false;
  int MoveToPosIndex = 0;
  std::string FurAnimationName;
};

struct FurPlayablePlayFurAnimationActionArgs {
  int FurEntityInsId = 0;
  std::string AnimationName;
  int LoopCount = 1;
};

}  // namespace r417::GameCore
