#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Marks an object as an owner of assets. Only `AssetLoader::Destroy` releases what it owns.
class AssetLoaderHandle : public Engine::Component {
 public:
  /// The object's hierarchy path when it became an owner. Owners that share a path share their
  /// assets.
  std::string Path;

  static void Describe(Engine::Fields<AssetLoaderHandle>& fields);

 private:
  bool AllowsMultiple() const override { return false; }
};

}  // namespace Quarn::GameFramework
