/*
 * Loads the house scene, checks its entities, builds the shell with papered walls and then
 * furnishes every area. The order matters: the settings are installed before the walls ask for
 * them, and the terrace's grid is initialised before Furnish places anything on it. Two toolbar
 * buttons remain afterwards, one fading the roof and one switching the controller's debug drawing.
 */
#include "house.h"

#include "assets/asset_loader.h"
#include "boot/services/log.h"
#include "engine/animation/tween.h"
#include "furniture_area.h"
#include "main_view.h"
#include "simbuild/sbs_global_setting_v2.h"
#include "simbuild/sbs_house_grid_builder.h"
#include "simbuild/sbs_util.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using namespace SBS;

// Over the terrain, and under what the sorting controller orders.
constexpr int kHouseOrder = 5000;
// Within the house: between the foundation and the floor.
constexpr int kWallOrder = 50;
constexpr float kRoofFadeSeconds = 0.4F;

// Findings are only logged and counted; they do not stop the house from opening.
void ValidateEntities(SceneObject& home) {
  std::size_t findings = 0;
  const auto entities = home.GetComponentsInChildren<SBSEntity>();
  for (const Ref<SBSEntity>& entity : entities) {
    for (const auto& scan :
         {entity->ScanBuiltinOccupationConflicts(), entity->ScanRendererGovernance()}) {
      for (const std::string& message : scan) Log::Warning(message);
      findings += scan.size();
    }
  }
  Log::Information("[Sample] validated {0} entities: {1} findings", entities.size(), findings);
}

void PaperWall(const Ref<Grid>& grid, int width, int height) {
  const SBSGlobalSettingV2& settings = SBSGlobalSettingV2::Required();
  const Ref<Tilemap> wall = grid->Owner().AddComponent<Tilemap>();
  const Ref<TilemapRenderer> renderer = grid->Owner().AddComponent<TilemapRenderer>();
  renderer->sortingLayer = settings.GetSBSEntityLayerId();
  renderer->sortingOrder = kWallOrder;

  // Such a wall starts at its left end, from which its x axis points away.
  const bool northEast = SBSUtil::IsVerticalGridNe(*wall);
  // Both kinds of wall cover `width` columns, on different sides of the origin: for a width of 6
  // they run from -6 to -1 here, otherwise from 0 to 5.
  const int first = northEast ? -width : 0;
  if (northEast) wall->color = SBSGlobalSettingV2::GetColor("ShadedWall");
  for (int y = 0; y < height; ++y) {
    // With a height of 3 the rows from the bottom are Wainscot, Paper, Cornice. The bottom row is
    // tested first, so a wall of height 1 is all Wainscot.
    const char* upperTile = y + 1 == height ? "Cornice" : "Paper";
    const auto tile = settings.GetTile(y == 0 ? "Wainscot" : upperTile);
    for (int x = 0; x < width; ++x) wall->SetTile({first + x, y, 0}, tile);
  }
  // A z of 1 makes this a cell of its own, so the paper tile behind it stays. A wall of 6 by 3 has
  // it at x 3, or -3 on the other side, and y 1.
  wall->SetTile({first + width / 2, height / 2, 1}, settings.GetTile("Window"));
}

void RaiseHouse(SBSEntity& house) {
  house.RuntimeInitHouseShell();
  house.RuntimeInitSurfaceAndBuiltin();
  house.RuntimeInitShellSurfaces();
  house.Part0()->ApplySortingOrder(kHouseOrder);

  SBSHouseGridBuilder& builder = *house.Owner().GetComponent<SBSHouseGridBuilder>();
  builder.Build();
  // Grids and widths are matched by index, so both lists must run in the same order.
  for (std::size_t i = 0; i < builder.WallGrids.size(); ++i) {
    PaperWall(builder.WallGrids[i], builder.WallWidths[i], builder.WallHeight);
  }
}

/// Fades the ceiling of the house on its object; it starts open.
class Roof : public Component {
 public:
  void Toggle() {
    closed_ = !closed_;
    // The running fade must end first, or two tweens would write the alpha in turn. The new one
    // starts from alpha_, so a click halfway through turns the fade round without a jump.
    fade_.Kill();
    fade_ = Tweens::Value(*this, alpha_, closed_ ? 1 : 0, kRoofFadeSeconds,
                          [this](float alpha) { SetAlpha(alpha); });
  }

 private:
  void OnCreate() override { SetAlpha(0); }

  void SetAlpha(float alpha) {
    alpha_ = alpha;
    Owner().GetComponent<SBSEntity>()->SetVisualAlpha(SBSVisualGroup::Ceiling, alpha);
  }

  Tween fade_;
  float alpha_ = 0;
  bool closed_ = false;
};

}  // namespace

Task<> OpenHouse() {
  SBSGlobalSettingV2::Instance = co_await AssetLoader::LoadAsset<SBSGlobalSettingV2>(
      AssetLoader::Global(), "Assets/Sample/House/Settings.json");
  const Ref<SceneObject> home =
      co_await AssetLoader::InstantiateRootObject("Assets/Sample/House/Home.json");
  // Done before anything is raised or furnished, so the scans see the entities as they were
  // loaded.
  ValidateEntities(*home);

  const Ref<SceneObject> house = home->Find("House");
  RaiseHouse(*house->GetComponent<SBSEntity>());
  const Ref<ControlledArea> terrace = home->GetComponentInChildren<ControlledArea>();
  terrace->grid->RuntimeInit();
  // Takes in the terrace as well, since a ControlledArea is a FurnitureArea too.
  for (const auto& area : home->GetComponentsInChildren<FurnitureArea>()) area->Furnish();

  MainView::AddButton("屋顶", [roof = house->AddComponent<Roof>()] { roof->Toggle(); });
  MainView::AddButton("排序子图", [controller = terrace->controller] {
    controller->EnableDebugGizmos = !controller->EnableDebugGizmos;
  });
}

}  // namespace Sample
