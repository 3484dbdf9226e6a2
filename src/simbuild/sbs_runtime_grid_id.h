#pragma once

#include <functional>
#include <string>

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

enum class SBSGridPlaneType { Horizontal, VerticalNE, VerticalSE };
ENGINE_ENUM_NAMES(SBSGridPlaneType, Horizontal, VerticalNE, VerticalSE);

/// Names a grid at run time.
struct SBSRuntimeGridId {
  static const SBSRuntimeGridId RootFloorId;

  /// The placed entity that hosts the grid; -1 for the root floor.
  int HostEntityInsId = 0;
  /// Among the grids of that host.
  int Index = 0;
  int GridDir = 0;
  SBSGridPlaneType GridPlaneTy = SBSGridPlaneType::Horizontal;

  constexpr SBSRuntimeGridId() = default;
  constexpr SBSRuntimeGridId(int parentId, int dir, int index, SBSGridPlaneType plane)
      : HostEntityInsId(parentId), Index(index), GridDir(dir), GridPlaneTy(plane) {}

  static void Describe(Engine::Fields<SBSRuntimeGridId>& fields);

  /// "Entity_-1_G1_0_pHorizontal": the host, the direction, the index and the plane.
  std::string ToString() const;
  bool operator==(const SBSRuntimeGridId&) const = default;
};

}  // namespace Zelt::SimBuildSystemV2

template <>
struct std::hash<Zelt::SimBuildSystemV2::SBSRuntimeGridId> {
  std::size_t operator()(const Zelt::SimBuildSystemV2::SBSRuntimeGridId& id) const noexcept {
    return std::hash<glm::ivec4>()(
        {id.HostEntityInsId, id.GridDir, id.Index, static_cast<int>(id.GridPlaneTy)});
  }
};
