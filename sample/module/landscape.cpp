/*
 * Loads the landscape and gives the toolbar its tools: three buttons toggle brushes, two toggle
 * swings for the water level and the camera. Each swing belongs to the Scenery component, which
 * creates it in OnCreate, and drives its target through the setter it was given.
 */
#include "landscape.h"

#include "assets/asset_loader.h"
#include "boot/services/camera_mgr.h"
#include "engine/animation/tween.h"
#include "engine/render/camera.h"
#include "main_view.h"
#include "terrain_brush.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using namespace Zelt::SimBuildSystemV2;

constexpr float kFullWater = 0.85F;
constexpr float kLowWater = 0.25F;
constexpr float kTideSeconds = 2.5F;
constexpr float kPanDistance = 4;
constexpr float kPanSeconds = 1.2F;

/// Moves a value away from where it rests, and back at the next toggle.
class Swing {
 public:
  // It begins at rest with the ends stored the wrong way round, because Toggle swaps them first: a
  // tide with rest 0.85 and away 0.25 starts with to_ at 0.85 and heads for 0.25 on the first
  // click.
  Swing(Object& owner, float rest, float away, float seconds, std::function<void(float)> set)
      : owner_(owner),
        value_(rest),
        from_(away),
        to_(rest),
        seconds_(seconds),
        set_(std::move(set)) {
    set_(value_);
  }

  void Toggle() {
    std::swap(from_, to_);
    tween_.Kill();
    // Starts from the current value, so a toggle halfway turns back smoothly, though it still
    // takes the full time. The callback holds `this`, so a Swing must not be moved or copied once
    // toggled.
    tween_ =
        Tweens::Value(owner_, value_, to_, seconds_, [this](float value) { set_(value_ = value); });
  }

 private:
  Object& owner_;
  float value_;
  float from_;
  float to_;
  float seconds_;
  std::function<void(float)> set_;
  Tween tween_;
};

/// On the terrain's object: what the toolbar sets in motion.
class Scenery : public Component {
 public:
  std::optional<Swing> tide;
  std::optional<Swing> pan;

 private:
  void OnCreate() override {
    // Built in place inside the optional, which keeps its address fixed for the tween's callback.
    tide.emplace(*this, kFullWater, kLowWater, kTideSeconds, [this](float level) {
      Owner().GetComponent<SBSTerrainLayers>()->SetWaterLevel(level);
    });
    pan.emplace(*this, 0, kPanDistance, kPanSeconds, [](float x) {
      Transform& camera = CameraMgr::Instance()->CameraDefault()->GetTransform();
      // Only x is driven; y and z are read afresh each time, so other changes to them survive.
      camera.SetPosition({x, camera.Position().y, camera.Position().z});
    });
  }
};

}  // namespace

Task<> OpenLandscape() {
  const Ref<SceneObject> landscape =
      co_await AssetLoader::InstantiateRootObject("Assets/Sample/Terrain/Landscape.json");
  const Ref<TerrainBrush> brush = landscape->GetComponent<TerrainBrush>();
  MainView::AddButton("铺路", [brush] { brush->Toggle(TerrainBrush::kRoad); });
  MainView::AddButton("挖河", [brush] { brush->Toggle(TerrainBrush::kWater); });
  MainView::AddButton("擦除", [brush] { brush->Toggle(TerrainBrush::kEraser); });

  const Ref<Scenery> scenery = landscape->AddComponent<Scenery>();
  MainView::AddButton("水位", [scenery] { scenery->tide->Toggle(); });
  MainView::AddButton("镜头", [scenery] { scenery->pan->Toggle(); });
}

}  // namespace Sample
