/*
 * Makes the group of a renderer tag an authored field and registers the component type.
 */
#include "simbuild/sbs_visual_group_tag.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

void SBSVisualGroupTag::Describe(Engine::Fields<SBSVisualGroupTag>& fields) {
  fields.Add("Group", &SBSVisualGroupTag::Group);
}
ENGINE_REGISTER_TYPE(SBSVisualGroupTag);

}  // namespace Zelt::SimBuildSystemV2
