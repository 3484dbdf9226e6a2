#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"

namespace Zelt::SimBuildSystemV2 {

/// The renderers of an entity that fade together. Those without a tag are `Structure`.
enum class SBSVisualGroup { Structure, Ceiling, Decor };
ENGINE_ENUM_NAMES(SBSVisualGroup, Structure, Ceiling, Decor);

/// Gives the renderers on and below its object their visual group; the nearest tag wins.
class SBSVisualGroupTag : public Engine::Component {
 public:
  SBSVisualGroup Group = SBSVisualGroup::Ceiling;

  static void Describe(Engine::Fields<SBSVisualGroupTag>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
