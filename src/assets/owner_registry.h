#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_loader_handle.h"
#include "engine/package/resource_package.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

/// The loads of `AssetLoader` that belong to owners: one for each owner path, asset path and type.
class OwnerRegistry {
 public:
  using Handle = std::shared_ptr<Engine::AssetHandle>;

  static bool Succeeded(const Handle& handle);

  /// Joins the load that is there, or begins one. Null when it fails.
  Engine::Task<Handle> LoadAssetHandle(std::shared_ptr<Engine::ResourcePackage> package,
                                       Engine::Ref<Engine::SceneObject> owner, std::string path,
                                       const Engine::AssetKind* kind, Engine::CancellationToken ct);
  /// Null when there is no such load.
  Handle GetAssetHandle(Engine::SceneObject& owner, const std::string& path,
                        const Engine::AssetKind& kind);

  /// Forgets `owner` and the owners below it, and answers their loads.
  std::vector<Handle> TakeAllWithin(Engine::SceneObject& owner);
  void ReleaseAll();

 private:
  using AssetTable = std::map<std::string, Handle>;

  static std::string AssetKey(const std::string& path, const Engine::AssetKind& kind);
  static void DropFailed(AssetTable& table, const std::string& key, const Handle& handle);

  AssetLoaderHandle& GetHandle(Engine::SceneObject& owner);

  std::map<std::string, Engine::Ref<AssetLoaderHandle>> handleMap_;
  // Shared, because a load that is under way may outlast its table's place here.
  std::map<std::string, std::shared_ptr<AssetTable>> loadedAssets_;
};

}  // namespace Quarn::GameFramework
