/*
 * Gives each sim-build test a known start: fresh global settings, named layers and a plain white
 * image.
 */
#include "support/sim_build.h"

namespace Testing {

using Zelt::SimBuildSystemV2::SBSGlobalSettingV2;

// Installs a new shared instance before binding the reference to it.
SimBuildTest::SimBuildTest()
    : settings(*(SBSGlobalSettingV2::Instance = std::make_shared<SBSGlobalSettingV2>())) {
  host.app.layers = {"Default", "UI", "Entity"};
  host.app.sortingLayers = {"Default", "SBS_Entity", "SBSTop"};
  settings.EntityLayerMaskName = "Entity";
  WriteDrawnSvg("square.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
    <rect width="100" height="100" fill="#ffffff"/></svg>)");
}

}  // namespace Testing
