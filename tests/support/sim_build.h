#pragma once

#include <string>

#include "simbuild/sbs_global_setting_v2.h"
#include "support/engine_test.h"

namespace Testing {

/// An app with the sim-build layers and settings. The resource "square.svg" is one unit wide.
class SimBuildTest : public EngineTest {
 public:
  SimBuildTest();

  Zelt::SimBuildSystemV2::SBSGlobalSettingV2& settings;

  template <class T>
  static Engine::Ref<T> SpawnAs(const std::string& json) {
    return Spawn(json)->GetComponent<T>();
  }

  /// The `T` at `path` below the object of `root`.
  template <class T>
  static T& Below(const Engine::Component& root, const std::string& path) {
    return *root.Owner().Find(path)->GetComponent<T>();
  }
};

}  // namespace Testing
