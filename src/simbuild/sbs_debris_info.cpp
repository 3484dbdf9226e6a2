/*
 * Ties the members of the debris component to string names and registers the type with the engine.
 * It holds no behaviour: the animation names, loop count, delay and positions are plain data for
 * other code to read.
 */
#include "simbuild/sbs_debris_info.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"

namespace Zelt::SimBuildSystemV2 {

void SBSDebrisInfo::Describe(Engine::Fields<SBSDebrisInfo>& fields) {
  fields.Add("WorkAnimName", &SBSDebrisInfo::WorkAnimName);
  fields.Add("WorkLoopCount", &SBSDebrisInfo::WorkLoopCount);
  fields.Add("HitAnimName", &SBSDebrisInfo::HitAnimName);
  fields.Add("HitDelayTime", &SBSDebrisInfo::HitDelayTime);
  fields.Add("SkeletonAnimationList", &SBSDebrisInfo::SkeletonAnimationList);
  fields.Add("WorkStartPos", &SBSDebrisInfo::WorkStartPos);
  fields.Add("BubblePos", &SBSDebrisInfo::BubblePos);
}
ENGINE_REGISTER_TYPE(SBSDebrisInfo);

}  // namespace Zelt::SimBuildSystemV2
