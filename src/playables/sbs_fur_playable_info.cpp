/*
 * Gives the engine the named fields through which a furniture's playables are reached: the
 * component lists its slots, and a slot its graph, seats, parents and move points.
 */
#include "playables/sbs_fur_playable_info.h"

namespace r417::GameCore {

using namespace Engine;

void SBSFurPlayableSeat::Describe(Fields<SBSFurPlayableSeat>& fields) {
  fields.Add("TrStart", &SBSFurPlayableSeat::TrStart);
  fields.Add("TrEnd", &SBSFurPlayableSeat::TrEnd);
}

void SBSFurPlayableSlot::Describe(Fields<SBSFurPlayableSlot>& fields) {
  fields.Add("Dir", &SBSFurPlayableSlot::Dir);
  fields.Add("BehaviorGraph", &SBSFurPlayableSlot::BehaviorGraph);
  fields.Add("Seats", &SBSFurPlayableSlot::Seats);
  fields.Add("ParentList", &SBSFurPlayableSlot::ParentList);
  fields.Add("MovePoints", &SBSFurPlayableSlot::MovePoints);
  fields.Add("MpCount", &SBSFurPlayableSlot::MpCount);
}

void SBSFurPlayableInfo::Describe(Fields<SBSFurPlayableInfo>& fields) {
  fields.Add("Slots", &SBSFurPlayableInfo::Slots);
}
// Only the component is registered; slots and seats are plain structs held by value within it.
ENGINE_REGISTER_TYPE(SBSFurPlayableInfo);

}  // namespace r417::GameCore
