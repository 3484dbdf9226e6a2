/*
 * Checks how drawing orders are worked out, in two separate ways. A sorting grid scans its cells
 * entity by entity and turns the priorities it hands out into orders; its job and recursive forms
 * must agree. The controller collects adapters, finds which of them overlap, orders each sub graph
 * by who stands in front, cuts cycles and applies the result during Process. Cycle cutting and the
 * height index are compared with plain exhaustive searches on random input, and fixed seeds make a
 * failing round repeatable.
 */
#include <limits>
#include <random>

#include "engine/render/sprite_renderer.h"
#include "simbuild/entity/sbs_entity_part.h"
#include "simbuild/sorting/dependency_graph.h"
#include "simbuild/sorting/overlap_finder.h"
#include "simbuild/sorting/sbs_sorting_adapter.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"
#include "support/sim_build.h"

namespace Zelt::SimBuildSystemV2 {
namespace {

using namespace Engine;
using testing::ElementsAre;

class RowScanTest : public Testing::SimBuildTest {
 public:
  static Ref<SBSEntityPart> Part(const std::string& id) {
    const auto part = SceneObject::Create(id)->AddComponent<SBSEntityPart>();
    part->SortingId = id;
    return part;
  }

  static std::vector<int> Priorities(SBSSortingGrid& grid) {
    std::vector<int> priorities;
    for (const SBSSortingCell& cell : grid.Cells()) priorities.push_back(cell.Priority);
    return priorities;
  }
};

TEST_F(RowScanTest, AnEntityIsFinishedBeforeWhatStandsBehindIt) {
  SBSSortingGrid grid(3, 2, 1, false);
  const auto a = Part("A");
  for (const int index : {0, 1, 3, 4}) grid.Cells()[index].EntityPart = a;
  grid.GetCellAbs(2, 0).EntityPart = Part("B");
  grid.GetCellAbs(2, 1).DirectSortingId = "walker";
  SBSSortingGrid::EnableDebugLog = true;
  grid.Sort();

  // The scan goes along a row from left to right and hands out 2, 4, 6 and so on. At A's right
  // edge (1, 0) it finds A in the row above, climbs there and finishes A with 6 and 8; only then
  // does it return to B at (2, 0) with 10.
  EXPECT_THAT(Priorities(grid), ElementsAre(2, 4, 10, 6, 8, 12));
  EXPECT_EQ(grid.GetSortingOrder("A"), 30000);
  EXPECT_EQ(grid.GetSortingOrder("B"), 29992);
  EXPECT_EQ(grid.GetSortingOrder("walker"), 1000);
  // The offset is held between 1 and 7, so a character stays between two entities 8 apart. At
  // priority 2 A is not yet finished: 30008 - 1 = 30007. At priority 8 it is: 30000 - 7 = 29993,
  // still above B. The cell (2, 1) comes after B: 29992 - 2 = 29990.
  EXPECT_EQ(grid.GetCharSortingOrderAtPriority(2, 0), 30007);
  EXPECT_EQ(grid.GetCharSortingOrderAtPriority(8, 99), 29993);
  EXPECT_EQ(grid.GetCharSortingOrderAtCell(grid.GetCellAbs(2, 1), 2), 29990);
  EXPECT_EQ(Logged("[SortingGrid] JUMP from Row0 → Row1: rightEdge cell(1,0) entity=\"A\", "
                   "above(1,1) entity=\"A\" MATCH"),
            1);
  EXPECT_EQ(Logged("RETURN from Row1 (jumpCallback done, entity=\"A\", remaining in row=1)"), 1);
}

TEST_F(RowScanTest, BothFormsAgreeOnRandomGridsOfEveryDirection) {
  std::mt19937 random(7);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  std::vector<Ref<SBSEntityPart>> parts;
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) parts.push_back(Part(id));

  for (int round = 0; round < 800; ++round) {
    const Vec2i size(1 + below(9), 1 + below(9));
    // Eight rounds in a row cover the four directions, each with and without the flipped scan.
    SBSSortingGrid job(size.x, size.y, round % 4 + 1, round / 4 % 2 == 1);
    SBSSortingGrid recursive(size.x, size.y, job.Dir(), job.FlipYScan());
    // Rectangles over one another leave ragged and scattered shapes too.
    for (int rectangles = below(14); rectangles > 0; --rectangles) {
      // Turned grids have negative coordinates, so the corner is drawn from the offset on. The
      // rectangle may reach past the grid, as only existing cells are tested against it.
      const Vec2i low(job.OffsetX() + below(job.SizeX()), job.OffsetY() + below(job.SizeY()));
      const Vec2i high = low + Vec2i(below(4), below(4));
      const auto& part = parts[below(6)];
      for (SBSSortingGrid* grid : {&job, &recursive}) {
        for (SBSSortingCell& cell : grid->Cells()) {
          if (glm::clamp({cell.X, cell.Y}, low, high) == Vec2i(cell.X, cell.Y)) {
            cell.EntityPart = part;
          }
        }
      }
    }
    // The switch is static and so applies to both grids. It has to be set before each Sort, or the
    // same form would be compared with itself.
    SBSSortingGrid::UseJobScan = true;
    job.Sort();
    SBSSortingGrid::UseJobScan = false;
    recursive.Sort();
    ASSERT_EQ(Priorities(job), Priorities(recursive)) << round;
    for (const auto& part : parts) {
      ASSERT_EQ(job.GetSortingOrder(part->SortingId), recursive.GetSortingOrder(part->SortingId));
    }
  }
}

TEST_F(RowScanTest, BothFormsFollowAnEntityUpAHundredThousandRows) {
  constexpr int kRows = 100'000;
  // The tower leads the scan from each row to the next, so a form that nested a call for each
  // climb would be 100,000 calls deep.
  SBSSortingGrid job(2, kRows, 1, false);
  SBSSortingGrid recursive(2, kRows, 1, false);
  const auto tower = Part("tower");
  for (SBSSortingGrid* grid : {&job, &recursive}) {
    for (int y = 0; y < kRows; ++y) grid->GetCellAbs(0, y).EntityPart = tower;
  }
  SBSSortingGrid::UseJobScan = true;
  job.Sort();
  SBSSortingGrid::UseJobScan = false;
  recursive.Sort();

  // The whole tower first, then the rest of each row.
  std::vector<int> expected;
  // Cell (0, y) gets 2 + 2y and cell (1, y) gets 200002 + 2y: once the top is reached, the rows
  // are finished from the lowest one up.
  for (int y = 0; y < kRows; ++y)
    expected.insert(expected.end(), {2 + 2 * y, 2 * kRows + 2 + 2 * y});
  EXPECT_EQ(Priorities(recursive), expected);
  EXPECT_EQ(Priorities(job), expected);
  // An entity is entered under the cell where the scan finished it, here the top one.
  EXPECT_EQ(recursive.ResultDic().at("tower"), &recursive.GetCellAbs(0, kRows - 1));
  EXPECT_EQ(recursive.GetSortingOrder("tower"), 30000);
}

TEST_F(RowScanTest, TheRectangleTurnsAboutItsFirstCell) {
  using Area = SBSSortingGrid::SizeAndOffset;
  // Directions 2 and 4 swap width and height. The offset keeps the first cell at (0, 0): in
  // direction 2 a width of 2 runs from -1 to 0.
  EXPECT_EQ(SBSSortingGrid::CalcSizeAndOffset(2, 3, 2), (Area{2, 3, -1, 0}));
  EXPECT_EQ(SBSSortingGrid::CalcSizeAndOffset(4, 3, 2), (Area{2, 3, 0, -2}));
  SBSSortingGrid grid(3, 2, 3, true);
  // Here x runs from -2 to 0 and y from -1 to 0. The flipped scan puts the highest row at index 0,
  // so (-2, 0) has the index (0, 0) and index row 1 is y -1.
  EXPECT_EQ(&grid.GetCellAbs(-2, 0), &grid.GetCell({0, 0}));
  EXPECT_EQ(grid.GetCell({2, 1}).Y, -1);
  EXPECT_EQ(grid.TryGetCellAbs(1, 0), nullptr);
  EXPECT_ERROR(grid.GetCellAbs(1, 0), OutOfRange,
               "abs=(1,0) offset=(-2,-1) flipY=True => index=(3,0), 合法范围 x∈[0,3) y∈[0,2)。");
  EXPECT_ERROR(grid.GetCell({0, 2}), OutOfRange, "GetCell 越界: index=(0,2)");
}

TEST_F(RowScanTest, ACrowdNarrowsTheStride) {
  SBSSortingGrid grid(3626, 1, 1, false);
  for (int x = 0; x < 3625; ++x) grid.GetCellAbs(x, 0).EntityPart = Part(std::to_string(x));
  grid.Sort();
  EXPECT_EQ(grid.Stride(), 8);
  grid.GetCellAbs(3625, 0).EntityPart = Part("last");
  grid.Sort();
  // With a stride of 8 the 3626th entity would land at 30000 - 3625 * 8 = 1000, the order that an
  // id without an entity part answers. The stride therefore drops to 7 and the last one gets 4625.
  EXPECT_EQ(grid.GetSortingOrder("last"), 30000 - 3625 * 7);
  EXPECT_EQ(Logged("参与排序的实体数 3626 超出刻度容量"), 1);
}

class ControllerTest : public Testing::SimBuildTest {
 public:
  using Adapter = Ref<SBSSortingAdapter>;

  SBSSortingControllerV2& controller =
      *SceneObject::Create("controller")->AddComponent<SBSSortingControllerV2>();

  /// Its collider reaches 2 units each way.
  Adapter Point(const std::string& id, Vec2 position) {
    const auto adapter = SpawnAs<SBSSortingAdapter>(R"({"name": "thing", "components": [
      {"type": "SBSSortingAdapter", "isPoint": true, "Collider": "."},
      {"type": "PolygonCollider2D", "paths": [[[-2, -2], [2, -2], [2, 2], [-2, 2]]]}]})");
    adapter->SetSortingId(id);
    Move(adapter, position);
    return adapter;
  }

  Adapter Segment(const std::string& id, Vec2 from, Vec2 to) {
    // The object is registered as a point at the middle and given its two ends afterwards, so
    // comparisons must read the adapter as it is now. Taken as a point, slope would tie with under
    // at height 1.
    const Adapter adapter = Point(id, (from + to) / 2.0F);
    adapter->isPoint = false;
    adapter->SetWorldSortingPoint1({from, 0});
    adapter->SetWorldSortingPoint2({to, 0});
    return adapter;
  }

  void Move(const Adapter& adapter, Vec2 position) {
    // The transform carries the collider that decides the overlap, while the sorting point decides
    // who stands in front, so a move has to set both before it is reported.
    adapter->GetTransform().SetPosition({position, 0});
    adapter->SetRealSortingPoint({position, 0});
    controller.AddOrUpdate(adapter);
  }
};

TEST_F(ControllerTest, PointsAndSegmentsAreComparedByTheirSides) {
  Segment("slope", {0, 0}, {4, 2});
  Segment("upright", {9, 0}, {9, 2});
  Point("above", {9, 3});
  Point("under", {3, 1});
  Point("over", {1, 1});
  Point("low", {1, 0.9F});
  Segment("inFront", {3, 1}, {6, 1.9F});
  Segment("crossing", {0, 1.5F}, {4, 0});
  // 1 means that the first one stands in front, on the lower side. The slope is y = x / 2, so at x
  // 3 it passes 1.5 and under, at 1, is in front. Beside the upright segment, whose middle is at
  // height 1, 0.9 is in front and 1 is behind. Two points of equal height, an unknown id and an
  // object against itself give 0.
  const std::vector<std::tuple<const char*, const char*, int>> cases = {
      {"above", "slope", -1}, {"under", "slope", 1},   {"over", "slope", -1},
      {"low", "upright", 1},  {"over", "upright", -1}, {"under", "over", 0},
      {"low", "over", 1},     {"inFront", "slope", 1}, {"crossing", "slope", 1},
      {"low", "unknown", 0},  {"slope", "slope", 0}};
  for (const auto& [a, b, expected] : cases) {
    EXPECT_EQ(controller.CompareISBSSortingObjects(a, b), expected) << a << " " << b;
    EXPECT_EQ(controller.CompareISBSSortingObjects(b, a), -expected) << b << " " << a;
  }
  EXPECT_EQ(controller.CalcSortingGridPos({-0.1F, 7, 0}), Vec2i(-1, -1));
}

TEST_F(ControllerTest, APassRedoesOnlyTheSubGraphsThatAMoveTouches) {
  const Adapter front = Point("front", {4, 0});
  const Adapter back = Point("back", {6, 1});
  const Adapter far = Point("far", {40, 0});
  const Adapter level = Point("level", {41, 0});
  front->Renderers = {front->Owner().AddComponent<SpriteRenderer>(),
                      front->Owner().AddComponent<SpriteRenderer>()};
  controller.Process();
  EXPECT_EQ(back->BaseSortingOrder(), 10000);
  // Orders start at 10000 in each sub graph and go up by 100 per member. far and level overlap but
  // have the same height, so neither depends on the other and both get 10000.
  EXPECT_EQ(level->BaseSortingOrder(), 10000);
  EXPECT_EQ(front->Renderers[1]->sortingOrder, 10130);
  EXPECT_EQ(front->Renderers[1]->sortingLayer.Name(), "SBS_Entity");
  // Layer 0 leaves the renderers' layers as they are.
  front->ApplySortingOrder(10100, {});
  EXPECT_EQ(front->Renderers[0]->sortingOrder, 10120);
  EXPECT_EQ(front->Renderers[1]->sortingLayer.Name(), "SBS_Entity");
  EXPECT_THAT(controller.GlobalSortedList(), ElementsAre("back", "front", "far", "level"));

  // This mark would be overwritten if the next pass applied orders to the sub graph of far again.
  far->SetBaseSortingOrder(-1);
  Move(front, {20, 0});
  controller.Process();
  EXPECT_EQ(front->BaseSortingOrder(), 10000);
  EXPECT_EQ(far->BaseSortingOrder(), -1);
  // The edge from front to back stays among the global ones.
  EXPECT_THAT(controller.SubGraphTopoOrder(), ElementsAre(2, 3, 5, 4));
}

TEST_F(ControllerTest, SubGraphsThatHaveBeenOnBothSidesAreListedByPosition) {
  controller.EnableDebugLog = true;
  const Adapter a = Point("a", {0, 0});
  Point("b", {0, 1});
  // First a stands in front of b, then behind it, then too far away to touch it. The edges of the
  // first two passes stay among the global ones and point both ways, so no order of the two sub
  // graphs can satisfy them.
  for (const Vec2& position : {Vec2(0, 0), Vec2(0, 2), Vec2(30, 5)}) {
    Move(a, position);
    controller.Process();
  }
  EXPECT_THAT(controller.GlobalSortedList(), ElementsAre("b", "a"));
  EXPECT_EQ(Logged("子图间存在循环依赖，按位置排序补全"), 1);
  EXPECT_EQ(a->TopoSortingDebugInfo, "SubGraph:3\nMembers:1\nOrder:10000");
}

TEST_F(ControllerTest, ACycleIsCutAtItsLongestEdge) {
  controller.EnableDebugLog = true;
  Segment("wall", {-2, -1}, {2, 1});
  Point("high", {1.5F, 0.5F});   // in front of the wall
  Point("low", {-1.2F, -0.4F});  // behind the wall, yet in front of the other
  controller.Process();
  // high waits for wall, wall for low and low for high. The length is the distance along x plus
  // that along y: low to high is 2.7 + 0.9 = 3.6, against 2.0 and 1.6 from the points to the
  // middle of the wall, so that edge goes.
  EXPECT_EQ(Logged("断开循环依赖: low -> high, 距离: 3.60"), 1);
  EXPECT_THAT(controller.GlobalSortedList(), ElementsAre("low", "wall", "high"));
  const auto subGraph = controller.SubGraphDic().at(1);
  EXPECT_THAT(subGraph.Members, ElementsAre("wall", "high", "low"));
  EXPECT_EQ(subGraph.LocalOrder, controller.GlobalSortedList());
  EXPECT_EQ(subGraph.LocalDependencies, (decltype(subGraph.LocalDependencies){
                                            {"high", {"wall"}}, {"low", {}}, {"wall", {"low"}}}));
}

TEST_F(ControllerTest, WhatALimitLeavesIsPlacedAllTheSame) {
  TopologicalSort sort(DependencyGraph(4, {{1, 0}, {2, 0}, {3, 0}}));
  // Nodes 0 and 1 use up the limit. 2 and 3 no longer wait for anything, so there is no cycle to
  // cut, and they are placed last by the given comparison, the greater first.
  sort.PlaceReady(2);
  EXPECT_TRUE(sort.BreakCycles([](int, int) { return 0.0F; }).empty());
  sort.PlaceRemaining(std::greater<>());
  EXPECT_THAT(sort.Order(), ElementsAre(0, 1, 3, 2));
}

/// The cycle break put plainly: each cut looks at every edge left, and then at every node left.
struct PlainCycleBreak {
  using Cut = TopologicalSort::Cut;

  PlainCycleBreak(DependencyGraph graph, std::size_t limit,
                  const TopologicalSort::Distance& distance)
      : graph(std::move(graph)), placed(this->graph.NodeCount()) {
    PlaceReady(limit);
    // Longest answers a length of -1 when no edge can be cut, which ends the loop. Nodes that
    // still wait are then left unplaced.
    for (Cut cut; (cut = Longest(distance)).length >= 0;) {
      // The bare name would be the parameter, which has been moved from.
      this->graph.Erase(cut.edge);
      cuts.push_back(cut);
      PlaceReady(~std::size_t{0});
    }
  }

  bool IsWaiting(int node) const {
    const auto dependencies = graph.DependenciesOf(node);
    return std::ranges::any_of(dependencies, [&](int other) { return !placed[other]; });
  }

  void PlaceReady(std::size_t limit) {
    std::vector<int> queue;
    for (int node = 0; node < graph.NodeCount(); ++node) {
      if (!placed[node] && !IsWaiting(node)) queue.push_back(node);
    }
    // The queue grows inside the loop, so its size is read again at each step. A node left over by
    // the limit is not lost: the next call gathers the ready ones afresh.
    for (std::size_t next = 0; next < std::min(queue.size(), limit); ++next) {
      placed[queue[next]] = true;
      order.push_back(queue[next]);
      for (int node = 0; node < graph.NodeCount(); ++node) {
        if (!placed[node] && std::ranges::count(queue, node) == 0 && !IsWaiting(node)) {
          queue.push_back(node);
        }
      }
    }
  }

  Cut Longest(const TopologicalSort::Distance& distance) const {
    Cut longest{.length = -1};
    for (int node = 0; node < graph.NodeCount(); ++node) {
      if (placed[node]) continue;
      for (const int dependency : graph.DependenciesOf(node)) {
        // -2 is below the starting -1, so an edge to a placed node is never chosen. A NaN length
        // compares as greater than nothing, so such an edge is never cut either. Among equal
        // lengths the first one found stays.
        const float length = placed[dependency] ? -2 : distance(node, dependency);
        if (length > longest.length) longest = {{node, dependency}, length};
      }
    }
    return longest;
  }

  DependencyGraph graph;
  std::vector<bool> placed;
  std::vector<int> order;
  std::vector<Cut> cuts;
};

TEST_F(ControllerTest, CyclesAreCutAsAPlainSearchOfEveryEdgeCutsThem) {
  std::mt19937 random(5);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  int cutsSeen = 0;
  for (int round = 0; round < 600; ++round) {
    const int nodes = 1 + below(40);
    DependencyGraph::Edges edges;
    // Edges may repeat, or lead from a node to itself, which is a cycle of one.
    for (int count = below(4 * nodes); count > 0; --count)
      edges.push_back({below(nodes), below(nodes)});
    // Coarse places make equal lengths common; a few are nowhere or endlessly far.
    std::vector<Vec2> places;
    for (int node = 0; node < nodes; ++node) {
      const int odd = below(40);
      places.emplace_back(odd == 0   ? kNaN
                          : odd == 1 ? kInfinity
                                     : static_cast<float>(below(6)),
                          static_cast<float>(below(6)));
    }
    const auto distance = [&](int a, int b) {
      const Vec2 apart = glm::abs(places[a] - places[b]);
      return apart.x + apart.y;
    };
    const std::size_t limit = below(3) == 0 ? below(nodes) : ~std::size_t{0};

    const PlainCycleBreak plain(DependencyGraph(nodes, edges), limit, distance);
    TopologicalSort sort(DependencyGraph(nodes, edges));
    sort.PlaceReady(limit);
    std::size_t measured = 0;
    const std::vector<TopologicalSort::Cut> cuts = sort.BreakCycles([&](int a, int b) {
      ++measured;
      return distance(a, b);
    });
    // Each edge is measured once, however many cuts it waits through.
    ASSERT_LE(measured, edges.size()) << round;
    ASSERT_EQ(cuts.size(), plain.cuts.size()) << round;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      ASSERT_EQ(cuts[i].edge.dependent, plain.cuts[i].edge.dependent) << round << " " << i;
      ASSERT_EQ(cuts[i].edge.dependency, plain.cuts[i].edge.dependency) << round << " " << i;
      ASSERT_EQ(cuts[i].length, plain.cuts[i].length) << round << " " << i;
    }
    ASSERT_EQ(sort.Order(), plain.order) << round;
    ASSERT_EQ(sort.Graph().AllEdges().size(), plain.graph.AllEdges().size()) << round;
    cutsSeen += static_cast<int>(cuts.size());
  }
  // Guards against rounds so sparse that there were hardly any cycles to compare.
  EXPECT_GT(cutsSeen, 1000);
}

TEST(HeightIndexTest, ItFindsEveryBoxInTheBandInTheOrderOfTheList) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> coordinate(-50, 50);
  std::uniform_real_distribution<float> extent(0, 4);
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (int round = 0; round < 300; ++round) {
    // Few boxes, and as many as it takes to look them up; some odd ones among them.
    std::vector<Bounds> boxes(round % 2 == 0 ? random() % 40 : 100 + random() % 400);
    for (Bounds& box : boxes) {
      const Vec3 low(coordinate(random), coordinate(random), 0);
      box = {low, low + Vec3(extent(random), extent(random), 0)};
      switch (random() % 30) {
        case 0:
          box.min.y = kNaN;
          break;
        case 1:
          box.max.x = kNaN;
          break;
        case 2:
          box.max.y = kInfinity;
          break;
        case 3:
          box.min.y = -kInfinity;
          break;
        case 4:
          box.min.y = box.max.y = 30;
          break;
        default:
          break;
      }
    }
    const HeightIndex index(boxes);
    std::vector<int> found;
    // Some bands only touch a box, at its top or at its bottom.
    const auto some = [&] { return boxes.empty() ? Bounds() : boxes[random() % boxes.size()]; };
    for (int band = 0; band < 20; ++band) {
      // Band 0 reaches from minus infinity to the bottom of a box, band 1 from the top of a box to
      // infinity, band 2 has no height, and 3 and 4 go from one box's top to another's bottom if
      // that is higher. The rest are random and up to 12 units high.
      const float low = band == 0 ? -kInfinity : band < 5 ? some().max.y : coordinate(random);
      const float high = band == 1   ? kInfinity
                         : band == 2 ? low
                         : band < 5  ? std::max(low, some().min.y)
                                     : low + extent(random) * 3;
      Bounds probe{{-kInfinity, low, 0}, {kInfinity, high, 0}};
      std::vector<int> expected;
      for (int place = 0; place < std::ssize(boxes); ++place) {
        if (probe.Overlaps(boxes[place])) expected.push_back(place);
      }
      std::vector<int> overlapping;
      // Find may return boxes that do not overlap, so they are filtered here, but it must not miss
      // one or change the order of the list.
      for (const int place : index.Find(low, high, found)) {
        if (probe.Overlaps(boxes[place])) overlapping.push_back(place);
      }
      ASSERT_EQ(overlapping, expected) << round << " " << band;
    }
  }
}

TEST_F(ControllerTest, ARemovalTakesEffectAtTheEndOfTheNextPass) {
  const Adapter front = Point("front", {0, 0});
  const Adapter back = Point("back", {0, 1});
  controller.Remove(front);
  controller.AddOrUpdate(front);
  controller.Remove(back);
  controller.Process();
  // back is to be removed, yet this pass still counts it, so front comes second. Adding front
  // again has cancelled its own removal.
  EXPECT_EQ(front->BaseSortingOrder(), 10100);
  EXPECT_EQ(controller.CompareISBSSortingObjects("front", "back"), 0);

  back->SetBaseSortingOrder(-1);
  controller.MarkDirty("front");
  controller.Process();
  EXPECT_EQ(front->BaseSortingOrder(), 10000);
  EXPECT_EQ(back->BaseSortingOrder(), -1);
  EXPECT_ERROR(Point("", {}), Argument, "sortingId");
  EXPECT_EQ(Logged("Null sortingId thing"), 1);
}

TEST_F(ControllerTest, ADestroyedObjectOverlapsNothingAndCanStillBeRemoved) {
  controller.EnableDebugLog = controller.EnableDebugGizmos = true;
  const Adapter front = Point("front", {0, 0});
  const Adapter back = Point("back", {0, 1});
  back->Owner().Destroy();
  Step();
  controller.Process();
  // front would get 10100 if the destroyed back were still taken to overlap it.
  EXPECT_EQ(front->BaseSortingOrder(), 10000);
  Gizmos gizmos;
  controller.DrawGizmos(gizmos);
  EXPECT_EQ(gizmos.spheres.size(), 1);

  controller.Remove(back);
  controller.Remove(front);
  controller.Process();
  EXPECT_TRUE(controller.IsEmpty());
}

TEST_F(ControllerTest, AnObjectMayCallTheControllerWhenItGetsItsOrder) {
  const Adapter first = Point("first", {0, 1});
  Point("second", {0, 0});
  first->OnApplySortingOrder = [&] {
    first->OnApplySortingOrder = nullptr;
    controller.ClearAll();
    Point("late", {0, 0});
  };
  controller.Process();
  // The object added by the callback was not part of the pass that was running, so it waits as
  // dirty for the next one.
  ASSERT_TRUE(controller.HasDirtyObjects());
  controller.Process();
  EXPECT_THAT(controller.GlobalSortedList(), ElementsAre("late"));
}

TEST_F(ControllerTest, APassFromWithinACallbackIsNotUndoneByTheOuterOne) {
  const Adapter back = Point("back", {0, 1});
  const Adapter front = Point("front", {0, 0});
  back->OnApplySortingOrder = [&] {
    back->OnApplySortingOrder = nullptr;
    Move(front, {0, 2});
    controller.Process();
  };
  controller.Process();
  // The outer pass had worked out 10100 for front before the move. The inner one puts front behind
  // back, and its orders must stand.
  EXPECT_EQ(front->BaseSortingOrder(), 10000);
  EXPECT_EQ(back->BaseSortingOrder(), 10100);
}

TEST_F(ControllerTest, WhatAnErrorLeftUndoneIsDoneByTheNextPass) {
  struct Meddler : SBSSortingAdapter {
    std::function<void()> whenAsked;

    Ref<Collider2D> GetActiveCollider() const override {
      if (whenAsked) whenAsked();
      return {};
    }
  };
  const Adapter back = Point("back", {0, 1});
  const Adapter front = Point("front", {0, 0});
  const auto meddler = SceneObject::Create("meddler")->AddComponent<Meddler>();
  meddler->SetSortingId("meddler");
  controller.AddOrUpdate(meddler);

  // The collider is asked for while the pass is still sorting, and a change at that point is
  // refused. From an OnApplySortingOrder callback the same call is allowed.
  meddler->whenAsked = [&] { controller.ClearAll(); };
  EXPECT_ERROR(controller.Process(), InvalidOperation, "cannot change while it sorts");
  meddler->whenAsked = nullptr;
  // back precedes front in the order, so its error can leave front without one; the next pass must
  // still give front 10100.
  back->OnApplySortingOrder = [] { throw Error(ErrorKind::General, "broken"); };
  EXPECT_ERROR(controller.Process(), General, "broken");
  back->OnApplySortingOrder = nullptr;
  controller.Process();
  EXPECT_EQ(front->BaseSortingOrder(), 10100);
}

}  // namespace
}  // namespace Zelt::SimBuildSystemV2
