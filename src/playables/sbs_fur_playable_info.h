#pragma once

#include <optional>
#include <vector>

#include "engine/behavior/behavior_graph.h"
#include "engine/scene/scene_object.h"

namespace r417::GameCore {

/// The integer variable that tells a playable's graph which furniture entity it plays for.
inline constexpr const char* kFurEntityInsIdVariable = "FurEntityInsId";

struct SBSFurPlayableSeat {
  Engine::Ref<Engine::Transform> TrStart;
  /// A character that takes the seat has its feet `SBSConst::CharFootYOffset` below this.
  Engine::Ref<Engine::Transform> TrEnd;

  static void Describe(Engine::Fields<SBSFurPlayableSeat>& fields);
};

/// One playable of a piece of furniture, for one of its directions.
struct SBSFurPlayableSlot {
  int Dir = 0;
  Engine::BehaviorGraph BehaviorGraph;
  /// By character index.
  std::vector<SBSFurPlayableSeat> Seats;
  /// What characters are attached to when it starts, by the start node's `InitialParentIndex`.
  std::vector<Engine::Ref<Engine::Transform>> ParentList;
  /// Where characters walk to, by a move node's `MoveToPosIndex`.
  std::optional<std::vector<Engine::Ref<Engine::Transform>>> MovePoints;
  int MpCount = 1;

  static void Describe(Engine::Fields<SBSFurPlayableSlot>& fields);
};

/// The playables of a piece of furniture. It stands beside the `SBSEntity`.
class SBSFurPlayableInfo : public Engine::Component {
 public:
  std::vector<SBSFurPlayableSlot> Slots;

  static void Describe(Engine::Fields<SBSFurPlayableInfo>& fields);
};

/// A weak handle to a slot, false once the furniture is gone.
struct SlotRef {
  Engine::Ref<SBSFurPlayableInfo> info;
  /// Into its `Slots`.
  int index = 0;

  explicit operator bool() const { return static_cast<bool>(info); }
  SBSFurPlayableSlot& operator*() const { return Engine::At(info->Slots, index); }
  SBSFurPlayableSlot* operator->() const { return &**this; }
  bool operator==(const SlotRef&) const = default;
};

}  // namespace r417::GameCore
