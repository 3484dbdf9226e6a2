#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Engine {
class SkeletonAnimation;
}

namespace Zelt::SimBuildSystemV2 {

/// What the gameplay code needs to know to clear away a piece of debris.
class SBSDebrisInfo : public Engine::Component {
 public:
  std::string WorkAnimName;
  int WorkLoopCount = 3;
  std::string HitAnimName = "click";
  float HitDelayTime = 0.6F;
  std::vector<Engine::Ref<Engine::SkeletonAnimation>> SkeletonAnimationList;
  Engine::Ref<Engine::Transform> WorkStartPos;
  Engine::Ref<Engine::Transform> BubblePos;

  static void Describe(Engine::Fields<SBSDebrisInfo>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
