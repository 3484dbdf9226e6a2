/*
 * Checks the renderers below an entity's root against rules on wiring, sorting layer, order and
 * naming, and collects a line of text for each breach. The passes depend on their order. Following
 * the lists of the parts fills `listed_`, orphans and stray renderers are then judged against that
 * set, and the numbered lines gathered from the renderers are checked last, part by part. Where a
 * renderer belongs is worked out from its ancestors, not from the lists.
 */
#include "simbuild/entity/renderer_rules.h"

#include <tsl/ordered_map.h>

#include <map>
#include <optional>
#include <unordered_set>

#include "engine/base/text.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "simbuild/entity/sbs_entity_part.h"
#include "simbuild/entity/scan_report.h"
#include "simbuild/sbs_const.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using SBSConst::OrderInLayer;

namespace {

constexpr std::string_view kLinePrefix = "line";

/// The nearest nodes of each kind, from a renderer's own up to the root; null where there is none.
struct Surroundings {
  const SBSEntityPart* part = nullptr;
  const SceneObject* cover = nullptr;
  const SceneObject* seam = nullptr;
  bool inGrid = false;

  // Without a part above it, a renderer is judged as if on layer 0.
  int StackLayer() const { return part ? part->StackLayer : 0; }
};

Surroundings SurroundingsOf(const SceneObject& node, const SceneObject& root) {
  // Stops at the root even if that has a parent, so nothing above the scanned entity counts. A
  // listed renderer from outside the root ends the climb at its own topmost node.
  const bool goesOn = &node != &root && node.Parent();
  // The ancestors are done first, so nearer nodes overwrite farther ones. For a part inside
  // another part, the inner one is what remains.
  Surroundings found = goesOn ? SurroundingsOf(*node.Parent(), root) : Surroundings();
  if (const auto part = node.GetComponent<SBSEntityPart>()) found.part = part.Get();
  if (node.name == "cover" || node.name == "cover_in") found.cover = &node;
  if (node.name == "seam") found.seam = &node;
  if (node.GetComponent<SBSGrid>()) found.inGrid = true;
  return found;
}

/// N for an object named "line" and a whole number N of at least 1.
std::optional<int> LineNumberOf(const Renderer& renderer) {
  const std::string_view name = renderer.Owner().name;
  if (!name.starts_with(kLinePrefix)) return std::nullopt;
  const std::optional<int> number = ParseInt(name.substr(kLinePrefix.size()));
  // "line3" gives 3 and "line0" gives nothing. An empty optional compares as less than 1, so a
  // failed parse ends up as nothing too.
  return number >= 1 ? number : std::nullopt;
}

class RendererRules {
 public:
  RendererRules(SceneObject& root, ScanReport& report) : root_(root), report_(report) {}

  void Run() {
    // All parts must be done before the orphans are sought, as a part may list a variant that lies
    // under another.
    for (const auto& part : Below<SBSEntityPart>()) CheckVariants(*part);
    CheckOrphans();
    for (const auto& renderer : Below<Renderer>()) CheckRenderer(*renderer);
    for (const auto& [part, lines] : seamLines_) CheckSeamLines(*part, lines);
    for (const auto& [part, lines] : coverLines_) CheckCoverLines(*part, lines);
  }

 private:
  using Lines = std::vector<std::pair<int, const Renderer*>>;
  using RendererByNumber = std::map<int, const Renderer*>;

  template <class T>
  std::vector<Ref<T>> Below() const {
    // Inactive objects are included, so hidden variants have to keep the rules too.
    return root_.GetComponentsInChildren<T>(Search::IncludeInactive);
  }

  void CheckVariants(const SBSEntityPart& part) {
    for (const Ref<SBSEntityOfTy>& variant : part.EntityOfTyList) {
      if (!variant) {
        report_.Add("H20 列表null: '{0}' 的 EntityOfTyList 含 null 项", part);
        continue;
      }
      // Marked before the check of its place: a variant wired to the wrong part is reported for
      // that, but not as an orphan as well.
      listed_.insert(variant.Get());
      if (!variant->Owner().IsWithin(part.Owner())) {
        report_.Add(
            "H17 跨域收编: Part '{0}' 的 EntityOfTyList 指向域外 OfTy '{1}' "
            "(7005 曾因 Floor2F↔InnerBase1 交叉接线埋雷)",
            part, *variant);
      }
      CheckViews(part, *variant);
    }
  }

  void CheckViews(const SBSEntityPart& part, const SBSEntityOfTy& variant) {
    for (const Ref<SBSEntityOfDir>& view : variant.EntityOfDirList) {
      if (!view) {
        report_.Add("H20 列表null: '{0}' 的 EntityOfDirList 含 null 项", variant);
        continue;
      }
      listed_.insert(view.Get());
      if (!view->Owner().IsWithin(part.Owner())) {
        report_.Add("H17 跨域收编: OfTy '{0}' 引用域外 OfDir '{1}'", variant, *view);
      }
      for (const Ref<Renderer>& renderer : view->Renderers) CheckListed(part, *view, renderer);
    }
  }

  void CheckListed(const SBSEntityPart& part, const SBSEntityOfDir& view,
                   const Ref<Renderer>& renderer) {
    if (!renderer) {
      report_.Add("H20 列表null: OfDir '{0}' 的 Renderers 含 null 引用", view);
      return;
    }
    listed_.insert(renderer.Get());
    const Surroundings around = SurroundingsOf(renderer->Owner(), root_);
    // Stricter than the `IsWithin` test for variants and views: a renderer under a part nested in
    // this one lies within it, yet its nearest part is another, so it is reported.
    if (around.part != &part) {
      report_.Add("H17 跨域收编: OfDir '{0}' 收编了他域渲染器 '{1}'", view, *renderer);
    }
    if (around.cover) {
      report_.Add(
          "H17 cover入列: cover 成员 '{0}' 被收进排序口列表 (运行时 SetSortingOrder "
          "会砸掉披盖带值)",
          *renderer);
    }
    if (around.seam) {
      report_.Add(
          "H17 seam入列: seam 成员 '{0}' 被收进排序口列表 (运行时 SetSortingOrder "
          "会砸掉接缝线带值)",
          *renderer);
    }
  }

  void CheckOrphans() {
    for (const auto& variant : Below<SBSEntityOfTy>()) {
      if (listed_.contains(variant.Get())) continue;
      report_.Add("H20 孤儿OfTy: '{0}' 不在任何 Part.EntityOfTyList 中 (死组件, 应删除或接回)",
                  *variant);
    }
    // Views are marked only on the way down from a part. An orphaned variant thus leaves its views
    // orphaned too, unless a listed variant also names them.
    for (const auto& view : Below<SBSEntityOfDir>()) {
      if (listed_.contains(view.Get())) continue;
      report_.Add(
          "H20 孤儿OfDir: '{0}' 不在任何可达 OfTy.EntityOfDirList 中 "
          "(死组件, 其 Renderers 成员实际收不到排序)",
          *view);
    }
  }

  void CheckRenderer(const Renderer& renderer) {
    // Masks are exempt from all the checks below, those of sorting layer and order included.
    if (dynamic_cast<const SpriteMask*>(&renderer)) return;
    const auto* spriteRenderer = dynamic_cast<const SpriteRenderer*>(&renderer);
    if (spriteRenderer && !spriteRenderer->sprite) {
      report_.Add("H22 空渲染器: '{0}' 的 SpriteRenderer 没有 sprite (垃圾件, 应删除)", renderer);
    }
    if (renderer.sortingLayer.Name() != SBSConst::kEntitySortingLayer) {
      report_.Add(
          "H19 排序层错误: '{0}' 在 '{1}' 层 "
          "(必须 SBS_Entity —— SortingGroup 内 Default 层无论 order 多高都沉底隐形)",
          renderer, renderer.sortingLayer.Name());
    }

    const std::string& name = renderer.Owner().name;
    const Surroundings around = SurroundingsOf(renderer.Owner(), root_);
    // Both the grid above and the name are needed for this exemption. It comes after the
    // sorting-layer check, which these objects must still pass.
    if (around.inGrid && (name == "tm_edit" || name == "tm_deco")) return;
    // With both a cover and a seam above, the cover's rules apply. Being listed matters only
    // outside the two, since `CheckListed` has already reported listed members of either.
    if (around.cover) {
      CheckCover(renderer, around);
    } else if (around.seam) {
      CheckSeam(renderer, around);
    } else if (!listed_.contains(&renderer)) {
      report_.Add(
          "H15 散装渲染器: '{0}' 不在任何口 "
          "(未被可达排序口收编 / 非网格口 / 不在 cover·seam 内 —— 运行时吃不到层偏移)",
          renderer);
    }
  }

  void CheckCover(const Renderer& renderer, const Surroundings& around) {
    if (renderer.Owner().Parent().Get() == around.cover) {
      report_.Add(
          "H21 cover散件: '{0}' 直接躺在 cover 根下, "
          "必须放进功能分组容器 (edge/roof_inner/wall_top/...)",
          renderer);
    }
    const int order = renderer.sortingOrder;
    // By the 200 a layer and the first cover order of 110 that the messages give, a part on layer
    // 1 allows orders 310 to 399.
    const int lowest = OrderInLayer(around.StackLayer(), SBSConst::kFirstCoverOrder);
    const int highest = OrderInLayer(around.StackLayer(), SBSConst::LAYER_STRIDE - 1);
    if (order < lowest || order > highest) {
      report_.Add(
          "H18 披盖带越界: '{0}' order={1} 不在 [{2},{3}] "
          "(宿主 part 层={4}; 改 StackLayer 时 cover 带值必须同步重写)",
          renderer, order, lowest, highest, around.StackLayer());
    }
    // Duplicates and line numbers are tracked for each part, so there is nothing to file these
    // under without one.
    if (!around.part) return;

    // Orders must be unique across all covers of a part. The first holder stays, and later ones
    // are each reported against it.
    const auto [first, isFirst] = coverOrders_[around.part].try_emplace(order, &renderer);
    if (!isFirst) {
      report_.Add("H18 披盖重号: '{0}' 与 '{1}' 同 order={2} (次序未定义)", renderer,
                  *first->second, order);
    }
    if (const std::optional<int> number = LineNumberOf(renderer)) {
      coverLines_[around.part].emplace_back(*number, &renderer);
    } else if (renderer.Owner().name.starts_with(kLinePrefix)) {
      // Only names that begin with "line" are held to the numbering here; a cover may hold other
      // renderers, whereas a seam may not.
      report_.Add("H23 接缝线命名: '{0}' 必须命名 line{{N}} (N 从 1 连续编号, 禁止裸名 line)",
                  renderer);
    }
  }

  void CheckSeam(const Renderer& renderer, const Surroundings& around) {
    if (renderer.Owner().Parent().Get() == around.seam) {
      report_.Add("H24 seam散件: '{0}' 直接躺在 seam 根下, 必须放进功能分组容器 (edge/...)",
                  renderer);
    }
    // All lines of a seam share one order, unlike those of a cover, which have one each. On layer
    // 2 it is 2 × 200 + 102 = 502.
    const int expected = OrderInLayer(around.StackLayer(), SBSConst::kEntityRootOrder);
    if (renderer.sortingOrder != expected) {
      report_.Add(
          "H24 接缝线带值: '{0}' order={1} 应为 {2} "
          "(层×200+102, entityRoot_0 槽; 改 StackLayer 时须同步重写)",
          renderer, renderer.sortingOrder, expected);
    }
    if (const std::optional<int> number = LineNumberOf(renderer)) {
      if (around.part) seamLines_[around.part].emplace_back(*number, &renderer);
    } else {
      report_.Add(
          "H24 接缝线命名: '{0}' 必须命名 line{{N}} (N 从 1 连续编号, 禁止裸名/非线件入 seam)",
          renderer);
    }
  }

  /// The first line of each number; every further one is reported under `rule`.
  RendererByNumber DistinctLines(const Lines& lines, std::string_view rule) {
    RendererByNumber distinct;
    for (const auto& [number, renderer] : lines) {
      const auto [first, isFirst] = distinct.try_emplace(number, renderer);
      if (isFirst) continue;
      report_.Add("{0} 接缝线重名: '{1}' 与 '{2}' 同为 line{3}", rule, *renderer, *first->second,
                  number);
    }
    return distinct;
  }

  void CheckSeamLines(const SBSEntityPart& part, const Lines& lines) {
    const RendererByNumber distinct = DistinctLines(lines, "H24");
    // N distinct numbers of at least 1 run without a gap exactly when 1 to N are all present. For
    // 1, 2 and 4 the count is 3, and 3 is found missing.
    for (int number = 1; number <= std::ssize(distinct); ++number) {
      if (distinct.contains(number)) continue;
      report_.Add(
          "H24 接缝线跳号: Part '{0}' seam 域内共 {1} 根 line 但缺 line{2} (编号必须从 1 连续)",
          part, distinct.size(), number);
      // Only the first gap is reported.
      return;
    }
  }

  void CheckCoverLines(const SBSEntityPart& part, const Lines& lines) {
    const RendererByNumber distinct = DistinctLines(lines, "H23");
    for (int number = 1; number <= std::ssize(distinct); ++number) {
      if (!distinct.contains(number)) {
        report_.Add(
            "H23 接缝线跳号: Part '{0}' 域内共 {1} 根 line 但缺 line{2} (编号必须从 1 连续)", part,
            distinct.size(), number);
        // Lines before the gap have had their orders checked by now; those after it are left until
        // the numbering is whole.
        return;
      }
      const Renderer& line = *distinct.at(number);
      // The order rises with the number: on layer 1, line1 belongs at 310 and line3 at 312.
      const int expected = OrderInLayer(part.StackLayer, SBSConst::kFirstCoverOrder + number - 1);
      if (line.sortingOrder == expected) continue;
      report_.Add(
          "H23 接缝线带值: '{0}' order={1} 应为 {2} (线块从 层×200+110 起连续, 编号序=带值序)",
          line, line.sortingOrder, expected);
    }
  }

  SceneObject& root_;
  ScanReport& report_;
  /// The variants, views and renderers that some part reaches through its lists.
  std::unordered_set<const Component*> listed_;
  // Only looked up, never iterated, so ordering by address does no harm. The two maps below are
  // iterated for reports and keep the order of insertion.
  std::map<const SBSEntityPart*, RendererByNumber> coverOrders_;
  tsl::ordered_map<const SBSEntityPart*, Lines> coverLines_;
  tsl::ordered_map<const SBSEntityPart*, Lines> seamLines_;
};

}  // namespace

std::vector<std::string> ScanRendererRules(SceneObject& root) {
  ScanReport report(root);
  RendererRules(root, report).Run();
  return report.Take();
}

}  // namespace Zelt::SimBuildSystemV2
