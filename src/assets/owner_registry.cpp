#include "assets/owner_registry.h"

#include <utility>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "engine/base/type_name.h"

namespace Quarn::GameFramework {

bool OwnerRegistry::Succeeded(const Handle& handle) {
  return handle && handle->Status() == Engine::LoadStatus::Succeed;
}

Engine::Task<OwnerRegistry::Handle> OwnerRegistry::LoadAssetHandle(
    std::shared_ptr<Engine::ResourcePackage> package, Engine::Ref<Engine::SceneObject> owner,
    std::string path, const Engine::AssetKind* kind, Engine::CancellationToken ct) {
  const std::string key = AssetKey(path, *kind);
  const std::shared_ptr<AssetTable> table =
      loadedAssets_.try_emplace(GetHandle(*owner).Path, std::make_shared<AssetTable>())
          .first->second;

  // Of several that joined a failed load, the first begins the next one and the others join that.
  while (table->contains(key)) {
    const Handle joined = table->at(key);
    if (!joined->IsDone()) co_await joined->Wait(ct);
    if (Succeeded(joined)) co_return joined;
    if (table->contains(key) && table->at(key) == joined) DropFailed(*table, key, joined);
  }

  const Handle handle = Engine::Require(package, "the resource package").Load(path, *kind);
  table->emplace(key, handle);
  co_await handle->Wait(ct);
  if (Succeeded(handle)) co_return handle;
  DropFailed(*table, key, handle);
  co_return nullptr;
}

OwnerRegistry::Handle OwnerRegistry::GetAssetHandle(Engine::SceneObject& owner,
                                                    const std::string& path,
                                                    const Engine::AssetKind& kind) {
  const auto table = loadedAssets_.find(GetHandle(owner).Path);
  if (table == loadedAssets_.end()) return nullptr;
  const auto entry = table->second->find(AssetKey(path, kind));
  return entry == table->second->end() ? nullptr : entry->second;
}

std::vector<OwnerRegistry::Handle> OwnerRegistry::TakeAllWithin(Engine::SceneObject& owner) {
  std::vector<Handle> taken;
  for (const auto& marker :
       owner.GetComponentsInChildren<AssetLoaderHandle>(Engine::Search::IncludeInactive)) {
    if (const auto table = loadedAssets_.extract(marker->Path)) {
      for (const auto& [key, handle] : *table.mapped()) taken.push_back(handle);
      Log::Warning("AssetLoader Unload by Destroy " + owner.name + "  unload " + marker->Path);
    }
    const auto known = handleMap_.find(marker->Path);
    if (known != handleMap_.end() && known->second == marker) handleMap_.erase(known);
  }
  return taken;
}

void OwnerRegistry::ReleaseAll() {
  handleMap_.clear();
  for (const auto& [ownerPath, table] : std::exchange(loadedAssets_, {})) {
    for (const auto& [key, handle] : *table) {
      try {
        handle->Release();
      } catch (...) {
        Log::Error(Engine::Format("AssetLoader ReleaseAll {0} failed: {1}", key,
                                  Engine::CaughtError().FullText()));
      }
    }
  }
}

std::string OwnerRegistry::AssetKey(const std::string& path, const Engine::AssetKind& kind) {
  return path + "|" + Engine::SimpleTypeName(kind.type);
}

void OwnerRegistry::DropFailed(AssetTable& table, const std::string& key, const Handle& handle) {
  if (table.contains(key) && table.at(key) == handle) table.erase(key);
  const std::string status = handle->IsValid() ? Engine::EnumName(handle->Status()) : "released";
  Log::Warning("AssetLoader load failed [" + key + "] status[" + status + "] err[" +
               handle->LastError() + "]");
  handle->Release();
}

AssetLoaderHandle& OwnerRegistry::GetHandle(Engine::SceneObject& owner) {
  Engine::Ref<AssetLoaderHandle> marker = owner.GetComponent<AssetLoaderHandle>();
  if (!marker) {
    marker = owner.AddComponent<AssetLoaderHandle>();
    marker->Path = GUtil::GetHierarchyPath(owner.GetTransform());
  }
  handleMap_.try_emplace(marker->Path, marker);
  return *marker;
}

}  // namespace Quarn::GameFramework
