#include "simbuild/sbs_art_sort_group.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

std::function<bool(SBSArtSortGroup&, bool)> SBSArtSortGroup::Handler;

void SBSArtSortGroup::Describe(Engine::Fields<SBSArtSortGroup>& fields) {
  fields.Add("Bake", &SBSArtSortGroup::Bake);
  fields.Add("Unit", &SBSArtSortGroup::Unit);
  fields.Add("AutoSplitRatio", &SBSArtSortGroup::AutoSplitRatio);
  fields.Add("SortingLayer", &SBSArtSortGroup::SortingLayer);
  fields.Add("StartOrder", &SBSArtSortGroup::StartOrder);
  fields.Add("Gap", &SBSArtSortGroup::Gap);
  fields.Add("Anchor", &SBSArtSortGroup::Anchor);
  fields.Add("ContainerDescend", &SBSArtSortGroup::ContainerDescend);
}
ENGINE_REGISTER_TYPE(SBSArtSortGroup);

}  // namespace Zelt::SimBuildSystemV2
