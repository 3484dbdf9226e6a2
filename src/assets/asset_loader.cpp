// The loading and releasing of AssetLoader.

#include "assets/asset_loader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "assets/owner_registry.h"
#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"
#include "engine/package/packages.h"
#include "engine/scene/template.h"

namespace Quarn::GameFramework {
namespace {

using Engine::Task;
using Handle = OwnerRegistry::Handle;
using ObjectRef = AssetLoader::ObjectRef;

constexpr std::size_t kBatchSize = 5;

OwnerRegistry registry;
ObjectRef global;

/// Null before the update, and after a forced unload.
std::shared_ptr<Engine::ResourcePackage> ResPackage() {
  return Engine::Packages::Find(AssetLoader::ResPackageAssetDefaultPackageName);
}

template <class T>
Task<Handle> LoadUntracked(std::string path, AssetLoader::Token ct = {}) {
  const Handle handle =
      Engine::Require(ResPackage(), "the resource package").Load(path, Engine::KindOf<T>());
  co_await handle->Wait(ct);
  co_return handle;
}

/// The message names only the path, so the reason is logged beside it. Its kind is the reason's.
[[noreturn]] void ThrowNotInstantiated(const std::string& message, const Handle& handle = {}) {
  if (handle && !handle->LastError().empty()) {
    Log::Warning(message + ": " + handle->LastError());
    throw Engine::Error(handle->LastErrorKind(), message);
  }
  throw Engine::Error(Engine::ErrorKind::General, message);
}

void ReleaseOwners() {
  Log::Information("AssetLoader ForceUnloadAll");
  if (global) global->Destroy();
  AssetLoader::ReleaseAll();
}

}  // namespace

std::optional<std::string> AssetLoader::CommonSimpleStyleSheetPath;

ObjectRef AssetLoader::Global() {
  if (!global) global = Engine::SceneObject::Create("--GlobalAssetLoader--");
  return global;
}

Task<ObjectRef> AssetLoader::InstantiateTemplateAsChild(ObjectRef owner, std::string path,
                                                        ObjectRef parent, Token ct) {
  const std::string failure = "InstantiateTemplate " + path + " Fail";
  const Handle handle = co_await registry.LoadAssetHandle(ResPackage(), owner, path,
                                                          &Engine::KindOf<Engine::Template>(), ct);
  if (!handle) ThrowNotInstantiated(failure + "1");
  if (!dynamic_cast<Engine::Template*>(handle->LoadedAsset().get())) {
    ThrowNotInstantiated(failure + "2");
  }
  if (ct.IsCancelled()) co_return nullptr;

  const ObjectRef instance = co_await handle->Instantiate(parent, /*active=*/false, ct);
  if (!instance) ThrowNotInstantiated(failure + "3");
  co_return instance;
}

Task<ObjectRef> AssetLoader::InstantiateRootObject(std::string path) {
  const std::string name = Engine::Path(path).stem();
  Log::Information("InstantiateRootObject " + name);
  const Handle handle = co_await LoadUntracked<Engine::Template>(path);

  const ObjectRef instance = co_await handle->Instantiate({}, /*active=*/true);
  if (!instance) ThrowNotInstantiated("InstantiateRootObject " + path + " fail", handle);
  instance->name = name;
  co_return instance;
}

Task<ObjectRef> AssetLoader::InstantiateTemplate(std::string path, ObjectRef parent, Token ct) {
  Log::Information("InstantiateTemplate " + path);
  const Handle handle = co_await LoadUntracked<Engine::Template>(path, ct);
  if (OwnerRegistry::Succeeded(handle)) {
    if (ct.IsCancelled()) co_return nullptr;
    if (ObjectRef instance = co_await handle->Instantiate(parent, /*active=*/true, ct)) {
      co_return instance;
    }
  }
  ThrowNotInstantiated("InstantiateTemplate " + path + " Fail", handle);
}

Task<std::vector<std::string>> AssetLoader::LoadLocStrings(std::string lan) {
  Log::Information("LoadLocStrings " + lan);
  const Handle handle =
      co_await LoadUntracked<Engine::TextAsset>("Assets/AaResources/LocStrings/" + lan + ".csv");
  const Engine::ScopeGuard releaser([&] { handle->Release(); });
  const auto table = std::static_pointer_cast<Engine::TextAsset>(handle->LoadedAsset());
  if (!table) throw Engine::Error(handle->LastErrorKind(), handle->LastError());

  std::vector<std::string> rows = Engine::SplitLines(Engine::DecodeText(table->bytes));
  Log::Information("LoadLocStrings " + lan + " end");
  co_return rows;
}

void AssetLoader::Destroy(const ObjectRef& owner) {
  Log::Warning("AssetLoader Unload by Destroy " + owner->name);
  const std::vector<Handle> handles = registry.TakeAllWithin(*owner);
  owner->Destroy();
  for (const Handle& handle : handles) handle->Release();
}

void AssetLoader::ReleaseAll() { registry.ReleaseAll(); }

Task<> AssetLoader::UnloadUnusedAssets() {
  co_await Engine::Require(ResPackage(), "the resource package").UnloadUnusedAssets();
}

Task<> AssetLoader::ForceUnloadAll() {
  ReleaseOwners();
  if (const auto package = ResPackage()) co_await package->Destroy();
  if (Engine::Packages::IsInitialized()) Engine::Packages::Shutdown();
  Log::Information("AssetLoader ForceUnloadAll done");
}

Task<> AssetLoader::ForceUnloadAll2() {
  ReleaseOwners();
  if (const auto package = ResPackage()) {
    co_await package->UnloadAllAssets();
    co_await package->Destroy();
    Engine::Packages::Remove(package->Name());
  }
  Log::Information("AssetLoader ForceUnloadAll done");
}

Task<AssetLoader::AssetPtr> AssetLoader::Load(ObjectRef owner, std::string path,
                                              const Engine::AssetKind* kind, Token ct) {
  const Handle handle = co_await registry.LoadAssetHandle(ResPackage(), owner, path, kind, ct);
  co_return handle ? handle->LoadedAsset() : nullptr;
}

Task<> AssetLoader::LoadInBatches(ObjectRef owner, std::vector<std::string> paths,
                                  const Engine::AssetKind* kind, Token ct) {
  const auto loadOne = [&](std::string path) -> Task<> { co_await Load(owner, path, kind, ct); };
  for (std::size_t first = 0; first < paths.size(); first += kBatchSize) {
    std::vector<Task<>> batch;
    for (std::size_t i = first; i < std::min(first + kBatchSize, paths.size()); ++i) {
      batch.push_back(Engine::RunHandler(loadOne, paths[i]));
    }
    co_await Engine::WhenAll(std::move(batch));
  }
  Log::Debug(owner->name + " loaded [" + Engine::Join(paths, "\n") + "]");
}

AssetLoader::AssetPtr AssetLoader::FindLoaded(const ObjectRef& owner, const std::string& path,
                                              const Engine::AssetKind& kind) {
  const Handle handle = registry.GetAssetHandle(*owner, path, kind);
  return handle ? handle->LoadedAsset() : nullptr;
}

Task<AssetLoader::AssetPtr> AssetLoader::LoadPart(std::string path, std::string name, Token ct) {
  const Handle handle = co_await LoadUntracked<Engine::Asset>(path + "#" + name, ct);
  co_return handle->LoadedAsset();
}

Task<> AssetLoader::ReadStreamingJson(std::string file, Engine::Json* into) {
  *into = Engine::ParseJson(co_await GUtil::ReadStreamingAssetAllText(file));
}

}  // namespace Quarn::GameFramework
