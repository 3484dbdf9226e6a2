#include "simbuild/entity/scan_report.h"

namespace Zelt::SimBuildSystemV2 {

std::string ScanReport::PathOf(const Engine::Ref<Engine::SceneObject>& node) const {
  if (!node) return "(null)";
  if (node.Get() == &root_ || !node->Parent()) return node->name;
  return PathOf(node->Parent()) + "/" + node->name;
}

}  // namespace Zelt::SimBuildSystemV2
