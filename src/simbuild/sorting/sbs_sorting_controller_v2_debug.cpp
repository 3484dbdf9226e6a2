// What SBSSortingControllerV2 shows to a developer.

#include <random>

#include "boot/services/log.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"
#include "simbuild/sorting/sorting_state.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
namespace Log = Quarn::GameFramework::Log;

namespace {

// The id is the seed, so a sub-graph keeps its colour from one drawing to the next. The braces fix
// the order of the three draws.
Color ColorOfSubGraph(int id) {
  std::mt19937 generator(id);
  std::uniform_real_distribution<float> channel;
  return {channel(generator), channel(generator), channel(generator), 1};
}

void LogOrdersOf(const SortingEntries& entries) {
  for (const SortingEntry* entry : entries) {
    if (!entry->object) continue;
    Log::Information(Format("  - 对象 {0}: DynamicSortingOrder = {1}", entry->id,
                            entry->object->BaseSortingOrder()));
  }
}

}  // namespace

// Callers build the message before the switch is looked at, so a costly text needs a check of its
// own at the call.
void SBSSortingControllerV2::Trace(const std::string& message) const {
  if (EnableDebugLog) Log::Information("[SortingController] " + message);
}

// Runs after the orders have been applied, so that `BaseSortingOrder` gives the new ones.
void SBSSortingControllerV2::GiveDebugTexts() const {
  // Both are copied, since an object may answer by calling us.
  const std::shared_ptr<const SortingState> state = state_;
  for (const SortingEntry* entry : SortingEntries(state->registry.Registered())) {
    if (!entry->object) continue;
    std::string text = "No SubGraph";
    if (const SubGraph* subGraph = state->SubGraphOf(*entry)) {
      text = Format("SubGraph:{0}\nMembers:{1}", subGraph->id, subGraph->members.size());
    } else if (entry->subGraph != 0) {
      text = Format("SubGraph:{0} (not found)", entry->subGraph);
    }
    entry->object->SetTopoDebugInfo(
        Format("{0}\nOrder:{1}", text, entry->object->BaseSortingOrder()));
  }
}

// Lists the sub-graphs from back to front, then the objects without one. The counts include
// entries whose object is gone, though these get no line.
void SBSSortingControllerV2::LogDynamicSortingOrderStatus() const {
  Log::Information("===== DynamicSortingOrder 分配情况 =====");
  const SortingEntries& registered = state_->registry.Registered();
  Log::Information(
      Format("总对象数: {0}, 子图数: {1}", registered.size(), state_->subGraphs.size()));
  for (const SubGraph& subGraph : state_->subGraphs) {
    Log::Information(Format("\n子图 {0} (成员数: {1}):", subGraph.id, subGraph.members.size()));
    LogOrdersOf(subGraph.localOrder);
  }

  // A copy, as the erasing below must not touch the registry's own list.
  SortingEntries loose = registered;
  std::erase_if(loose, [](const SortingEntry* entry) { return entry->subGraph != 0; });
  if (!loose.empty()) Log::Information(Format("\n孤立对象 ({0}):", loose.size()));
  LogOrdersOf(loose);
  Log::Information("========================================");
}

void SBSSortingControllerV2::DrawGizmos(Gizmos& gizmos) const {
  constexpr float kMemberRadius = 0.2F;
  constexpr float kLonerRadius = 0.3F;
  if (!EnableDebugGizmos) return;

  for (const SubGraph& subGraph : state_->subGraphs) {
    // A sub-graph of one is drawn by the second loop, as a loner.
    if (subGraph.members.size() < 2) continue;
    const Color color = ColorOfSubGraph(subGraph.id);
    // The lines follow the order of the members, not the sorted order. An object that is gone is
    // bridged: of A, B, C without B, two spheres and one line from A to C remain.
    std::optional<Vec3> previous;
    for (const SortingEntry* member : subGraph.members) {
      if (!member->object) continue;
      const Vec3 position = member->object->GetWorldPosition();
      gizmos.spheres.push_back({position, kMemberRadius, color, false});
      if (previous) gizmos.lines.push_back({*previous, position, color});
      previous = position;
    }
  }
  for (const SortingEntry* entry : state_->registry.Registered()) {
    const SubGraph* subGraph = state_->SubGraphOf(*entry);
    if (!entry->object || (subGraph && subGraph->members.size() >= 2)) continue;
    gizmos.spheres.push_back(
        {entry->object->GetWorldPosition(), kLonerRadius, Color::White(), true});
  }
}

}  // namespace Zelt::SimBuildSystemV2
