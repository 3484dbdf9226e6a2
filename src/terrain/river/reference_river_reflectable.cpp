/*
 * Registers the component with its stored field, and holds the list that instances join and leave
 * as they are switched on and off; as a local static it exists by the time the first one joins.
 */
#include "terrain/river/reference_river_reflectable.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void ReferenceRiverReflectable::Describe(Fields<ReferenceRiverReflectable>& fields) {
  fields.Add("FootOffset", &ReferenceRiverReflectable::FootOffset);
}
ENGINE_REGISTER_TYPE(ReferenceRiverReflectable);

ActiveList<ReferenceRiverReflectable>& ReferenceRiverReflectable::AllEnabled() {
  static ActiveList<ReferenceRiverReflectable> reflectables;
  return reflectables;
}

}  // namespace Zelt::SimBuildSystemV2
