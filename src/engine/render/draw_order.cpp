/*
 * Orders renderers by building a tree with sorting groups as inner nodes and renderers as leaves,
 * and then walking it from the null root. Members are compared only with others of the same group,
 * so what a group holds stays together in the result. Adding has to be finished before the walk,
 * which sorts the member lists in place.
 */
#include "engine/render/draw_order.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

// Compared field by field as declared, so the order of the fields is their precedence; the serial
// settles ties.
struct SortKey {
  SortingLayer layer;
  std::int32_t order;
  float nearness;
  std::uint64_t serial;

  auto operator<=>(const SortKey&) const = default;
};

/// Renderers under the groups that they are ordered in.
class SortingTree {
 public:
  explicit SortingTree(const Mat4& viewProjection) : viewProjection_(viewProjection) {}

  void Add(Renderer& renderer) {
    MembersOf(SortingGroup::Around(renderer.Owner()))
        .push_back({.key = KeyOf(renderer), .renderer = &renderer});
  }

  void AppendInOrder(const SortingGroup* group, std::vector<OrderedRenderer>& ordered) {
    std::vector<Member>& members = MembersOf(group);
    std::ranges::sort(members, {}, &Member::key);
    for (const Member& member : members) {
      if (member.renderer) {
        ordered.push_back({member.renderer, group});
      } else {
        AppendInOrder(member.group, ordered);
      }
    }
  }

 private:
  /// A renderer or an inner group.
  struct Member {
    SortKey key;
    Renderer* renderer = nullptr;
    const SortingGroup* group = nullptr;
  };

  SortKey KeyOf(const Sortable& sortable) const {
    const float depth = TransformPoint(viewProjection_, sortable.GetTransform().Position()).z;
    // The farthest sorts first: depths 0.8 and 0.2 become -0.8 and -0.2. A NaN has no place in an
    // ordering and would break the sort, so it counts as 0.
    return {sortable.sortingLayer, sortable.sortingOrder, std::isnan(depth) ? 0 : -depth,
            sortable.Serial()};
  }

  /// A group joins the one around it when it gets its first member.
  std::vector<Member>& MembersOf(const SortingGroup* group) {
    // The map keeps references to its values valid when the call for the outer group inserts more.
    std::vector<Member>& members = members_[group];
    if (group && members.empty()) {
      MembersOf(group->Outer()).push_back({.key = KeyOf(*group), .group = group});
    }
    return members;
  }

  const Mat4& viewProjection_;
  std::unordered_map<const SortingGroup*, std::vector<Member>> members_;
};

}  // namespace

std::vector<OrderedRenderer> OrderForDrawing(std::span<Renderer* const> renderers,
                                             const Mat4& viewProjection) {
  SortingTree tree(viewProjection);
  for (Renderer* renderer : renderers) tree.Add(*renderer);
  std::vector<OrderedRenderer> ordered;
  ordered.reserve(renderers.size());
  tree.AppendInOrder(nullptr, ordered);
  return ordered;
}

}  // namespace Engine
