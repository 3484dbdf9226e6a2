/*
 * Builds small entities in memory and checks how they initialise, sort, fade, take their built-in
 * children and report faults in their own set-up. The fixture's helpers create the tree of parts,
 * variants and views and register each component in the list its owner reads, so a test changes a
 * few fields and then calls an init method or a scan. Initialisation works once per entity, which
 * is why tests that need several runs clone the entity first. The scan tests skip it and compare
 * the findings in their exact order.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"
#include "support/sim_build.h"

namespace Zelt::SimBuildSystemV2 {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

/// Builds an entity "e" whose parts, variants and views are named "p0", "t0", "d1" and so on.
class EntityTest : public Testing::SimBuildTest {
 public:
  // Starts without parts and uninitialised, so a test must add what it needs before it calls
  // RuntimeInit.
  SBSEntity& entity = *SceneObject::Create("e")->AddComponent<SBSEntity>();

  /// Makes the objects of the path that are missing.
  Ref<SceneObject> Node(const std::string& path) const {
    // Missing parents are made first by recursion: for "p0/roof/vine" without a "roof", the inner
    // call makes "p0/roof" and then "vine" goes below it.
    if (const Ref<SceneObject> present = entity.Owner().Find(path)) return present;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return SceneObject::Create(path, entity.Owner());
    return SceneObject::Create(path.substr(slash + 1), Node(path.substr(0, slash)));
  }

  // Adding to a path that exists puts a further component on the same object; the tests use this
  // to pair a Tilemap with its renderer.
  template <class T>
  T& Add(const std::string& path) const {
    return *Node(path)->AddComponent<T>();
  }

  // The sprite and the SBS_Entity layer keep these renderers free of the empty-renderer and
  // wrong-layer findings; a test that wants those adds a bare SpriteRenderer.
  SpriteRenderer& AddSprite(const std::string& path, int order = 0) const {
    auto& renderer = Add<SpriteRenderer>(path);
    renderer.sprite = Sprite::Create(Texture::White());
    renderer.sortingLayer = SortingLayer::Named("SBS_Entity");
    renderer.sortingOrder = order;
    return renderer;
  }

  /// Each view lists one sprite, "body".
  SBSEntityPart& AddPart(int variants = 1, int directions = 1) {
    // The name is taken from the size before the part is added, so the first is "p0". Variants
    // count from 0 but directions from 1. The returned reference is to the component, not to the
    // list's element, so it stays valid when more parts are added.
    const std::string path = "p" + std::to_string(entity.Parts.size());
    auto& part = *entity.Parts.emplace_back(Add<SBSEntityPart>(path));
    for (int ty = 0; ty < variants; ++ty) {
      const std::string variantPath = path + "/t" + std::to_string(ty);
      auto& variant = *part.EntityOfTyList.emplace_back(Add<SBSEntityOfTy>(variantPath));
      for (int dir = 1; dir <= directions; ++dir) {
        const std::string viewPath = variantPath + "/d" + std::to_string(dir);
        auto& view = *variant.EntityOfDirList.emplace_back(Add<SBSEntityOfDir>(viewPath));
        view.Dir = dir;
        view.Renderers = {AddSprite(viewPath + "/body")};
      }
    }
    return part;
  }

  // The part must lie directly below the entity, since its bare name is used as the path. The grid
  // belongs to direction 1.
  SBSGrid& AddGrid(SBSEntityPart& part, const std::string& name) const {
    auto& grid = Add<SBSGrid>(part.Owner().name + "/" + name);
    grid.GridDir = 1;
    grid.CellSpace = grid.GetTransform();
    grid.LayoutGrid = grid.Owner().AddComponent<Grid>();
    return *part.SurfaceGridList.emplace_back(grid);
  }

  // The child's object is made directly below the entity, not below the host; the host only lists
  // it. Child entity and its single part share one object.
  SBSEntity& AddBuiltin(SBSEntityPart& host, const std::string& name, Vec2i size = {1, 1}) const {
    auto& child = Add<SBSEntity>(name);
    child.Parts = {Add<SBSEntityPart>(name)};
    child.Parts[0]->OccSize = size;
    return *host.BuiltinEntities.emplace_back(child);
  }

  SBSEntityOfDir& View(const std::string& path) const {
    return Below<SBSEntityOfDir>(entity, path);
  }
  // Goes through Node, so a path that does not exist is created on the spot instead of failing.
  bool IsOn(const std::string& path) const { return Node(path)->ActiveInHierarchy(); }
};

TEST_F(EntityTest, WhatItCanDoFollowsFromItsKindAndItsViews) {
  using enum SBSBuiltinEntityType;
  struct Case {
    SBSBuiltinEntityType type;
    int houseId, directions;
    bool rotates, flips;
  };
  const SBSEntityPart& part = AddPart(1, 4);
  for (const Case& c : {Case{None, 0, 4, true, false}, Case{None, 0, 1, false, true},
                        Case{Wall, 0, 4, false, false}, Case{Wall, -1, 4, false, true}}) {
    // RuntimeInit may run once per entity, so each case works on a fresh clone and the template
    // stays uninitialised.
    SBSEntity& clone = *entity.Owner().Clone()->GetComponent<SBSEntity>();
    clone.BuiltinEntityType = c.type;
    clone.HouseId = c.houseId;
    // Cutting the list to one view is what makes a free entity flip instead of rotate. A wall
    // piece never rotates here, even with four views, and flips only with the house id of -1.
    clone.Parts[0]->EntityOfTyList[0]->EntityOfDirList.resize(c.directions);
    clone.RuntimeInit();
    EXPECT_EQ(std::pair(clone.CanRotate, clone.CanFlip), std::pair(c.rotates, c.flips));
  }
  // The template's part was never initialised, so it has no sorting group yet.
  EXPECT_FALSE(part.SortingGroup());
}

TEST_F(EntityTest, ItStartsAsDirectionOneOfTheCurrentVariantWithItsExtrasOff) {
  AddPart(2, 2);
  entity.CurrentTyIndex = 1;
  entity.ColliderList = {Add<PolygonCollider2D>("c1"), Add<PolygonCollider2D>("c2")};
  entity.SpriteMaskList = {Add<SpriteMask>("m1"), Add<SpriteMask>("m2")};
  // This light belongs to a variant that is not current, so it must not turn up in LightDic.
  Node("p0/t0/d2/light");
  const auto light = Node("p0/t1/d1/light");
  View("p0/t0/d1").VObject = Node("extra");
  View("p0/t0/d1").Skeletons = {Add<SkeletonAnimation>("p0/t0/d1")};
  entity.RuntimeInit();

  EXPECT_TRUE(IsOn("p0/t1/d1"));
  // Direction 1 of variant 1 is on; the other variant, the other direction, the light and the mask
  // start switched off.
  for (const char* path : {"p0/t0", "p0/t1/d2", "p0/t1/d1/light", "m1"}) EXPECT_FALSE(IsOn(path));
  EXPECT_THAT(entity.LightDic(), ElementsAre(testing::Pair(1, light)));
  EXPECT_TRUE(entity.HasVObject());
  // Directions count from 1 and lists from 0, so direction 2 means the second collider.
  EXPECT_FALSE(entity.GetColliderOfDir(2)->Enabled());
  // The layer is also given to views that are switched off.
  EXPECT_EQ(Node("p0/t0/d2/body")->layer, 2);
  // Compares addresses, so the list itself is returned and no copy. It is variant 0's list
  // although variant 1 is current, while the skeletons below follow the current index.
  EXPECT_EQ(entity.GetRenderersOfCurrentDir(), &View("p0/t0/d1").Renderers);
  EXPECT_FALSE(entity.GetSkeletonsOfCurrentDir());
  entity.CurrentTyIndex = 0;
  EXPECT_THAT(entity.GetSkeletonsOfCurrentDir(), testing::Optional(SizeIs(1)));

  entity.SetVObjectsActive(true);
  entity.SetCurrentDir(2);
  EXPECT_EQ(std::pair(IsOn("m1"), IsOn("m2")), std::pair(false, true));
  EXPECT_EQ(entity.GetActiveCollider(), entity.ColliderList[1]);
}

TEST_F(EntityTest, FailuresNameTheObjectAndAreFinal) {
  // A clone is used up here, because the entity itself is still needed uninitialised further down.
  EXPECT_ERROR(entity.Owner().Clone()->GetComponent<SBSEntity>()->RuntimeInit(), InvalidOperation,
               "e no parts");
  EXPECT_EQ(Logged("[SBSEntity.RuntimeInit] NO PARTS! path=e"), 1);
  AddPart();
  settings.EntityLayerMaskName = "Nowhere";
  SBSEntity& stray = *entity.Owner().Clone()->GetComponent<SBSEntity>();
  // An unknown layer name is no failure: it is logged once and the renderers keep layer 0.
  stray.RuntimeInit();
  EXPECT_EQ(Logged("[SBSEntity.RuntimeInit] e keeps its layer: there is no layer"), 1);
  EXPECT_EQ(Below<Renderer>(stray, "p0/t0/d1/body").Owner().layer, 0);
  settings.EntityLayerMaskName = "Entity";
  entity.ColliderList = {nullptr};
  EXPECT_ERROR(entity.RuntimeInit(), NullReference, "e: an entry of ColliderList");
  // The failed call above already counts as the one initialisation, so a corrected entity cannot
  // simply be initialised again.
  EXPECT_ERROR(entity.RuntimeInit(), InvalidOperation, "e already initialized");
  EXPECT_ERROR(entity.SetVisualAlpha(SBSVisualGroup{3}, 1), OutOfRange, "p0");
  // Done last, because from here on an initialisation fails for want of the settings.
  SBSGlobalSettingV2::Instance = nullptr;
  EXPECT_ERROR(entity.Owner().Clone()->GetComponent<SBSEntity>()->RuntimeInit(), NullReference,
               "e: SBSGlobalSettingV2.Instance");
}

TEST_F(EntityTest, EachKindOfPartTakesItsOrderInItsOwnWay) {
  SBSEntityPart& single = AddPart(1, 2);
  SBSEntityPart& grouped = AddPart();
  SBSEntityPart& stacked = AddPart();
  stacked.StackLayer = 2;
  auto& renderers = View("p1/t0/d1").Renderers;
  for (const char* name : {"body/leg_v", "top", "body/arm", "shadow_v"}) {
    // Inserting at the front gives a list order of shadow_v, arm, top, leg_v, body. The expected
    // orders differ from it, which shows that the position in the list does not decide.
    renderers.insert(renderers.begin(), AddSprite(std::string("p1/t0/d1/") + name));
  }
  // The front entry is now shadow_v; a renderer drawn inside a mask is what lets the grouped part
  // penetrate.
  renderers.front()->maskInteraction = MaskInteraction::VisibleInsideMask;
  // An empty entry in the list has to be passed over.
  renderers.emplace_back();
  entity.RuntimeInit();
  for (const auto& part : entity.Parts) part->ApplySortingOrder(5000);

  // In the grouped part, names ending in _v come first and the rest follow, both in tree order and
  // in steps of 10: leg_v 10, shadow_v 20, then body 30, arm 40, top 50. The value 5000 goes to
  // the group there, while a part with one renderer per view hands it to the renderer itself. The
  // stacked part gets 410 from its layer instead.
  const std::map<std::string, int> orders = {{"p0/t0/d1/body", 5000},     {"p0/t0/d2/body", 5000},
                                             {"p1/t0/d1/body/leg_v", 10}, {"p1/t0/d1/shadow_v", 20},
                                             {"p1/t0/d1/body", 30},       {"p1/t0/d1/body/arm", 40},
                                             {"p1/t0/d1/top", 50},        {"p2/t0/d1/body", 410}};
  for (const auto& [path, order] : orders) {
    EXPECT_EQ(Below<Renderer>(entity, path).sortingOrder, order) << path;
  }
  EXPECT_FALSE(single.SortingGroup()->Enabled() || stacked.SortingGroup()->Enabled());
  EXPECT_EQ(grouped.CurrentSortingOrder(), 5000);
  // Equal to the last order given out inside the group.
  EXPECT_EQ(grouped.ChildrenStartSortingOrder, 50);
  EXPECT_EQ(std::pair(single.CanPenetrate(), grouped.CanPenetrate()), std::pair(false, true));
  // The default footprint of 3 by 3 gives 9 cells; a stacked part occupies none.
  EXPECT_THAT(single.OccCells(), SizeIs(9));
  EXPECT_THAT(stacked.OccCells(), IsEmpty());
  // There is no third view, and the order must survive the change.
  entity.SetCurrentDir(3);
  EXPECT_EQ(single.CurrentSortingOrder(), 5000);
}

TEST_F(EntityTest, AHouseShellInitialisesItsSurfacesInTwoLaterSteps) {
  entity.HouseId = 5;
  SBSEntityPart& floor = AddPart();
  SBSEntityPart& shell = AddPart();
  // Marks the part whose surfaces wait for the last step, RuntimeInitShellSurfaces; the floor's
  // are set up one step earlier.
  shell.ShellSurface = true;
  // The offset matters for the check on the stairs: made at the origin, they must still report
  // zero after moving below a grid at x = 7.
  AddGrid(floor, "grid").GetTransform().SetLocalPosition({7, 0, 0});
  AddGrid(shell, "grid");
  AddGrid(shell, "side").PlaneType = SBSGridPlaneType::VerticalSE;
  const SBSEntity& stairs = AddBuiltin(floor, "stairs");
  // The shell has a horizontal grid and one facing SE but none facing NE, so the sign finds no
  // host and the last step fails.
  AddBuiltin(shell, "sign").BuiltinPlane = SBSGridPlaneType::VerticalNE;
  Node("p1/cover_in/roof_inner");

  entity.RuntimeInitHouseShell();
  EXPECT_EQ(entity.RoofInnerPart().Get(), &shell);
  // The shell step alone leaves the floor on layer 0.
  EXPECT_EQ(floor.Owner().layer, 0);
  EXPECT_FALSE(IsOn("p1/cover_in"));
  entity.SwitchHouseInterior(true);
  EXPECT_TRUE(IsOn("p1/cover_in"));

  entity.RuntimeInitSurfaceAndBuiltin();
  // If the root were missing, Node would make a new object, which is not the stairs' parent, so
  // the comparison would still fail.
  EXPECT_EQ(stairs.Owner().Parent(), Node("p0/grid/entityRoot_3"));
  EXPECT_EQ(stairs.GetWorldPosition(), Vec3());
  EXPECT_ERROR(
      entity.RuntimeInitShellSurfaces(), MissingKey,
      "[RuntimeInitSurfaceAndBuiltin] 'p1' 找不到 builtin 子实体 'sign' 的宿主网格 (dir=1, "
      "plane=VerticalNE); 本 part 现有网格: [(1, Horizontal), (1, VerticalSE)] —— ");
}

TEST_F(EntityTest, PlayablesAreGroupedByDirectionAndLearnTheirEntity) {
  WriteResource("sit.json", R"({"variables": {"FurEntityInsId": 0}, "root": "a",
                                "nodes": {"a": {"node": "sequence"}}})");
  const auto chair = SpawnAs<SBSEntity>(R"({"components": [
    {"type": "SBSEntity", "Parts": ["."], "WorldZoneId": 4}, {"type": "SBSEntityPart"},
    {"type": "SBSFurPlayableInfo", "Slots": [
      {"Dir": 1, "Seats": [{"TrEnd": "."}]}, {"Dir": 2}, {"Dir": 1, "BehaviorGraph": "sit"}]}]})");
  // Has to be set before RuntimeInit, which copies the id into the behaviour graph's variable; the
  // 0 in the file becomes 42.
  chair->EntityInsId = 42;
  chair->RuntimeInit();
  EXPECT_EQ(chair->WorldLandId, 4);
  const auto& slots = chair->FurPlayableSlotDic().at(1);
  // The slots with directions 1, 2 and 1 leave two under key 1 in their listed order, so slots[1]
  // is the one with the graph.
  ASSERT_THAT(slots, SizeIs(2));
  EXPECT_EQ(std::get<int>(slots[1]->BehaviorGraph.Variables().Get("FurEntityInsId")), 42);
  EXPECT_EQ(chair->GetSeatPos(1, 0)->TrEnd.Get(), &chair->GetTransform());
  // An unknown direction gives null, and so does an entity without playables, but a seat index
  // past the end of an existing direction raises an error.
  EXPECT_EQ(chair->GetSeatPos(3, 0), nullptr);
  EXPECT_ERROR(chair->GetSeatPos(1, 1), OutOfRange, "");
  EXPECT_EQ(entity.GetSeatPos(1, 0), nullptr);
}

TEST_F(EntityTest, GroupsFadeApartAndLeaveWhatStandsOnThePart) {
  AddPart();
  Add<SBSVisualGroupTag>("p0/roof");
  // The nearest tag above a renderer decides: vine is Decor although it hangs below the roof,
  // whose tag keeps its default and answers to Ceiling.
  Add<SBSVisualGroupTag>("p0/roof/vine").Group = SBSVisualGroup::Decor;
  SpriteRenderer& roof = AddSprite("p0/roof/tiles");
  roof.color = {1, 0.8F, 0.6F, 0.8F};
  const SpriteRenderer& vine = AddSprite("p0/roof/vine");
  // Whatever lies below an entityRoot object is a guest standing on the part and must keep its own
  // colour.
  const SpriteRenderer& guest = AddSprite("p0/roof/entityRoot_0/guest");
  const auto& beams = Add<Tilemap>("p0/roof/beams");
  const auto& beamRenderer = Add<TilemapRenderer>("p0/roof/beams");
  const auto& edge = Add<Polyline>("p0/roof/edge");
  auto& glass = Add<MeshRenderer>("p0/roof/glass");
  glass.SetMaterial(std::make_shared<Material>());
  glass.GetMaterial()->properties.Set("_Color", Color{0.2F, 0.4F, 0.6F, 1});

  entity.SetVisualTint(0.5F);
  entity.SetVisualAlpha(SBSVisualGroup::Ceiling, 0.5F);
  // Tint scales red, green and blue, and alpha scales alpha: 0.8 green becomes 0.4, and 0.8 alpha
  // becomes 0.4.
  EXPECT_EQ(roof.color, (Color{0.5F, 0.4F, 0.3F, 0.4F}));
  EXPECT_EQ(beams.color, (Color{0.5F, 0.5F, 0.5F, 0.5F}));
  // Lines and meshes take the alpha but not the tint. The mesh gets it through its property block,
  // so the shared material stays unchanged.
  EXPECT_EQ(edge.color, (Color{1, 1, 1, 0.5F}));
  EXPECT_EQ(glass.propertyBlock.GetColor("_Color"), (Color{0.2F, 0.4F, 0.6F, 0.5F}));
  EXPECT_EQ(vine.color, (Color{0.5F, 0.5F, 0.5F, 1}));
  EXPECT_EQ(guest.color, Color::White());

  // Nearly 0 counts as invisible and disables the renderers, and nearly 1 counts as full and
  // empties the property block. The colours return to the exact originals, so they have to be
  // worked out from stored values, not from the last result.
  entity.SetVisualAlpha(SBSVisualGroup::Ceiling, 0.0005F);
  EXPECT_FALSE(roof.Enabled() || beamRenderer.Enabled() || edge.Enabled() || glass.Enabled());
  entity.SetVisualAlpha(0.9995F);
  entity.SetVisualTint(1);
  EXPECT_TRUE(roof.Enabled() && glass.propertyBlock.IsEmpty());
  EXPECT_EQ(roof.color, (Color{1, 0.8F, 0.6F, 0.8F}));
}

TEST_F(EntityTest, TheFootprintScanReportsOverlapsAndTwinsThatDiffer) {
  SBSEntityPart& first = AddPart();
  // With the default size of 3 by 3, parts at x = 0 and x = 2 share the column x = 2, which is
  // three cells.
  AddPart().Pos = {2, 0};
  AddGrid(first, "fur");
  SBSGrid& deco = AddGrid(first, "deco");
  // The tilemap turns this grid into the decoration twin of "fur", with the same direction and
  // plane. Twins must agree, so the shifted origin and the wider cell are two separate findings.
  deco.TmDeco = deco.Owner().AddComponent<Tilemap>();
  deco.GetTransform().SetLocalPosition({1, 0, 0});
  deco.LayoutGrid->cellSize.x = 2;

  SBSEntity& a = AddBuiltin(first, "a", {2, 1});
  // Flipping swaps the size of 2 by 1 into 1 by 2, so "a" covers (4,1) and (4,2). Both are among
  // the cells (4,0) to (4,2) of "b".
  a.BuiltinFlip = true;
  a.BuiltinPos = {4, 1};
  AddBuiltin(first, "b", {1, 3}).BuiltinPos = {4, 0};
  SBSEntity& apart = AddBuiltin(first, "apart");
  apart.BuiltinPos = {4, 1};
  // It stands on the same cell as "a" but on another baseline, so it does not collide.
  apart.BuiltinBaseline = 0;
  // The list leads back to the scanned entity and also holds a null; the scan has to come to an
  // end with both.
  a.Parts[0]->BuiltinEntities = {entity, nullptr};

  const std::string twins = "'e' Dir=1 Horizontal: deco层 Part[0]'deco' 与 家具层 Part[0]'fur'";
  EXPECT_THAT(
      entity.ScanBuiltinOccupationConflicts(),
      ElementsAre(
          StartsWith("[顶层Part占位重叠] 'e' Part[0](Pos=(0, 0),OccSize=(3, 3)) 与 Part[1](Pos=(2, "
                     "0),OccSize=(3, 3)) 在 3 格重叠: [(2,0), (2,1), (2,2)] —— "),
          StartsWith("[孪生格原点错位] " + twins + " 原点差 (1,0) 格 —— "),
          StartsWith("[孪生格布局不一致] " + twins +
                     " cellSize (2.00, 1.00, 1.00) vs (1.00, 1.00, 1.00), cellLayout Rectangle"),
          "[占位冲突] 宿主 'e' Part[0] Dir=1 Baseline=3: 'e/b' (Pos=(4, 0),Flip=False) 与 'e/a' "
          "(Pos=(4, 1),Flip=True) 在格子 [(4,1), (4,2)] 重叠。",
          StartsWith("[自身Part重叠] 'e' (BuiltinPos=(0, 0), Flip=False) 的多个 Part 落在同一格 "
                     "[(2,0), (2,1), (2,2)]")));
}

TEST_F(EntityTest, TheRendererRulesReportBrokenListsAndLooseRenderers) {
  SBSEntityPart& part = AddPart();
  AddPart();
  AddGrid(part, "grid");
  AddSprite("p0/grid/tm_deco");
  Add<SpriteMask>("p0/mask");
  // A tm_deco renderer and a sprite mask are in no list and still raise nothing, so the findings
  // below stem from the changes made next.
  EXPECT_THAT(entity.ScanRendererGovernance(), IsEmpty());

  part.EntityOfTyList[0]->EntityOfDirList.emplace_back();
  // Replacing the list also drops "body", which makes it a loose renderer. The orders 110 and 102
  // fit their bands, so only the listing of cover and seam members is reported.
  View("p0/t0/d1").Renderers = {nullptr, AddSprite("p0/cover/edge/a", 110),
                                AddSprite("p0/seam/edge/line1", 102)};
  // Adds an empty entry and a variant that belongs to the other part, which the rules follow down
  // to its view and renderer.
  part.EntityOfTyList.insert(part.EntityOfTyList.end(),
                             {nullptr, entity.Parts[1]->EntityOfTyList[0]});
  // Both components land on one object that no list mentions, which gives two orphan findings.
  Add<SBSEntityOfTy>("lost");
  Add<SBSEntityOfDir>("lost");
  // Made without AddSprite, so it has neither a sprite nor the right sorting layer.
  Add<SpriteRenderer>("p0/grid/tm_edit");
  EXPECT_THAT(
      entity.ScanRendererGovernance(),
      ElementsAre("H20 列表null: OfDir 'e/p0/t0/d1' 的 Renderers 含 null 引用",
                  StartsWith("H17 cover入列: cover 成员 'e/p0/cover/edge/a'"),
                  StartsWith("H17 seam入列: seam 成员 'e/p0/seam/edge/line1'"),
                  "H20 列表null: 'e/p0/t0' 的 EntityOfDirList 含 null 项",
                  "H20 列表null: 'e/p0' 的 EntityOfTyList 含 null 项",
                  StartsWith("H17 跨域收编: Part 'e/p0' 的 EntityOfTyList 指向域外"),
                  "H17 跨域收编: OfTy 'e/p1/t0' 引用域外 OfDir 'e/p1/t0/d1'",
                  "H17 跨域收编: OfDir 'e/p1/t0/d1' 收编了他域渲染器 'e/p1/t0/d1/body'",
                  StartsWith("H20 孤儿OfTy: 'e/lost'"), StartsWith("H20 孤儿OfDir: 'e/lost'"),
                  StartsWith("H15 散装渲染器: 'e/p0/t0/d1/body'"),
                  StartsWith("H22 空渲染器: 'e/p0/grid/tm_edit'"),
                  StartsWith("H19 排序层错误: 'e/p0/grid/tm_edit' 在 'Default' 层")));
}

TEST_F(EntityTest, TheRendererRulesHoldCoversAndSeamsToTheirBands) {
  // Layer 1 puts the cover band at 310 to 399 and the seam lines at 302.
  AddPart().StackLayer = 1;
  // Cover line N belongs at 310 + N - 1, so line3 at 312 is right while line1 at 311 is not, and
  // 399 is still inside the band. Sprites directly below cover or seam lack their group. "line"
  // has no number and line0 is no valid name, as numbers start at 1. Repeated names count once, so
  // cover has two lines and lacks line2, and seam has one and lacks line1.
  const std::vector<std::pair<std::string, int>> sprites = {
      {"cover/flat", 105},   {"cover/a/line1", 311}, {"cover/a/line3", 312},
      {"cover/a/line", 311}, {"cover/b/line1", 399}, {"seam/line2", 302},
      {"seam/a/line2", 100}, {"seam/a/line0", 302}};
  for (const auto& [path, order] : sprites) AddSprite("p0/" + path, order);
  EXPECT_THAT(
      entity.ScanRendererGovernance(),
      ElementsAre(
          StartsWith("H21 cover散件: 'e/p0/cover/flat'"),
          StartsWith("H18 披盖带越界: 'e/p0/cover/flat' order=105 不在 [310,399] (宿主 part 层=1"),
          StartsWith("H18 披盖重号: 'e/p0/cover/a/line' 与 'e/p0/cover/a/line1' 同 order=311"),
          StartsWith("H23 接缝线命名: 'e/p0/cover/a/line' 必须命名 line{N} "),
          StartsWith("H24 seam散件: 'e/p0/seam/line2'"),
          StartsWith("H24 接缝线带值: 'e/p0/seam/a/line2' order=100 应为 302"),
          StartsWith("H24 接缝线命名: 'e/p0/seam/a/line0'"),
          "H24 接缝线重名: 'e/p0/seam/a/line2' 与 'e/p0/seam/line2' 同为 line2",
          StartsWith("H24 接缝线跳号: Part 'e/p0' seam 域内共 1 根 line 但缺 line1"),
          "H23 接缝线重名: 'e/p0/cover/b/line1' 与 'e/p0/cover/a/line1' 同为 line1",
          StartsWith("H23 接缝线带值: 'e/p0/cover/a/line1' order=311 应为 310"),
          StartsWith("H23 接缝线跳号: Part 'e/p0' 域内共 2 根 line 但缺 line2")));
}

}  // namespace
}  // namespace Zelt::SimBuildSystemV2
