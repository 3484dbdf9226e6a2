// What SBSSortingControllerV2 shows to a developer.

#include <random>

#include "boot/services/log.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
namespace Log = Quarn::GameFramework::Log;

namespace {

Color ColorOfSubGraph(int id) {
  std::mt19937 generator(id);
  std::uniform_real_distribution<float> channel;
  return {channel(generator), channel(generator), channel(generator), 1};
}

void LogOrderOf(const std::string& id, const Ref<ISBSSortingObject>& object) {
  if (!object) return;
  Log::Information(
      Format("  - 对象 {0}: DynamicSortingOrder = {1}", id, object->BaseSortingOrder()));
}

}  // namespace

void SBSSortingControllerV2::Trace(const std::string& message) const {
  if (EnableDebugLog) Log::Information("[SortingController] " + message);
}

void SBSSortingControllerV2::GiveDebugTexts() const {
  for (const SortingEntry* entry : registry_.Registered()) {
    if (!entry->object) continue;
    std::string text = "No SubGraph";
    if (const SortingSubGraph* subGraph = SubGraphOf(*entry)) {
      text = Format("SubGraph:{0}\nMembers:{1}", subGraph->Id, subGraph->Members.size());
    } else if (entry->subGraph != 0) {
      text = Format("SubGraph:{0} (not found)", entry->subGraph);
    }
    entry->object->SetTopoDebugInfo(
        Format("{0}\nOrder:{1}", text, entry->object->BaseSortingOrder()));
  }
}

void SBSSortingControllerV2::LogDynamicSortingOrderStatus() const {
  Log::Information("===== DynamicSortingOrder 分配情况 =====");
  Log::Information(
      Format("总对象数: {0}, 子图数: {1}", registry_.Registered().size(), subGraphs_.size()));
  for (const auto& [subGraphId, subGraph] : subGraphs_) {
    Log::Information(Format("\n子图 {0} (成员数: {1}):", subGraphId, subGraph.Members.size()));
    for (const std::string& id : subGraph.LocalOrder) LogOrderOf(id, ObjectOf(id));
  }

  std::vector<const SortingEntry*> loose;
  for (const SortingEntry* entry : registry_.Registered()) {
    if (entry->subGraph == 0) loose.push_back(entry);
  }
  if (!loose.empty()) Log::Information(Format("\n孤立对象 ({0}):", loose.size()));
  for (const SortingEntry* entry : loose) LogOrderOf(entry->id, entry->object);
  Log::Information("========================================");
}

void SBSSortingControllerV2::DrawGizmos(Gizmos& gizmos) const {
  constexpr float kMemberRadius = 0.2F;
  constexpr float kLonerRadius = 0.3F;
  if (!EnableDebugGizmos) return;

  for (const auto& [subGraphId, subGraph] : subGraphs_) {
    if (subGraph.Members.size() < 2) continue;
    const Color color = ColorOfSubGraph(subGraphId);
    std::optional<Vec3> previous;
    for (const std::string& id : subGraph.Members) {
      const Ref<ISBSSortingObject> object = ObjectOf(id);
      if (!object) continue;
      const Vec3 position = object->GetWorldPosition();
      gizmos.spheres.push_back({position, kMemberRadius, color, false});
      if (previous) gizmos.lines.push_back({*previous, position, color});
      previous = position;
    }
  }
  for (const SortingEntry* entry : registry_.Registered()) {
    const SortingSubGraph* subGraph = SubGraphOf(*entry);
    if (!entry->object || (subGraph && subGraph->Members.size() >= 2)) continue;
    gizmos.spheres.push_back(
        {entry->object->GetWorldPosition(), kLonerRadius, Color::White(), true});
  }
}

}  // namespace Zelt::SimBuildSystemV2
