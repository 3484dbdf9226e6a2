#include "simbuild/sbs_cells_edit_root.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

std::function<bool(SBSCellsEditRoot&, SBSCellsEditRoot::Op)> SBSCellsEditRoot::Handler;

void SBSCellsEditRoot::Describe(Engine::Fields<SBSCellsEditRoot>& fields) {
  fields.Add("RuntimeTemplatePath", &SBSCellsEditRoot::RuntimeTemplatePath);
}
ENGINE_REGISTER_TYPE(SBSCellsEditRoot);

}  // namespace Zelt::SimBuildSystemV2
