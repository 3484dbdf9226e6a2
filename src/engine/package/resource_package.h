#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_source.h"
#include "engine/package/asset_handle.h"
#include "engine/package/bundle_batch.h"
#include "engine/package/package_outcome.h"
#include "engine/package/package_store.h"

namespace Engine {

class BundleSource;

enum class CacheCleaning { UnusedBundles, UnusedManifests };

struct VersionOutcome : PackageOutcome {
  std::string version;
};

/// Content that is published apart from the app; `PackageManifest` describes its files. It is
/// initialised in one of three play modes, brought to a version, and then loaded from. A bundle
/// that is not on the device is fetched when an asset needs it.
class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
 public:
  explicit ResourcePackage(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  /// Reads the assets where they are authored, unpublished. Any version is that folder.
  Task<PackageOutcome> InitializeSimulated(Path folder);
  /// Has only what shipped with the app.
  Task<PackageOutcome> InitializeOffline();
  /// Has what shipped with the app, and fetches the rest into a cache.
  Task<PackageOutcome> InitializeHosted(std::shared_ptr<const RemoteAddresses> remote);

  /// The time stamp keeps caches on the way from answering with an old version.
  Task<VersionOutcome> RequestVersion(bool appendTimeStamp, int timeoutSeconds);
  Task<PackageOutcome> UpdateManifest(std::string version, int timeoutSeconds);
  Task<PackageOutcome> ClearCache(CacheCleaning what);

  /// For the bundles that are neither cached nor shipped.
  std::shared_ptr<BundleBatch> CreateDownloader(BatchLimits limits) const;
  /// For the shipped bundles that are not cached.
  std::shared_ptr<BundleBatch> CreateUnpacker(BatchLimits limits) const;

  /// Takes a frame at least. The package keeps the handle until it is released.
  std::shared_ptr<AssetHandle> Load(const std::string& address, const AssetKind& kind);
  /// Closes the bundles that no handle holds.
  Task<> UnloadUnusedAssets();
  /// Releases every handle as well.
  Task<> UnloadAllAssets();
  /// Leaves it as it was before it was initialised.
  Task<> Destroy();
  void DestroyNow();

 private:
  Task<> UseFolder(Path folder);
  Task<> UseStore(std::shared_ptr<const RemoteAddresses> remote);
  Task<> ReadVersionInto(std::string* version, bool appendTimeStamp, int timeoutSeconds);
  Task<> UseManifest(std::string version, int timeoutSeconds);
  Task<> RemoveUnused(CacheCleaning what);
  std::shared_ptr<BundleBatch> CreateBatch(BundleBatch::Kind kind, BatchLimits limits) const;
  Task<> LoadInto(std::shared_ptr<AssetHandle> handle, std::string address, const AssetKind* kind);
  void ReleaseHandles();

  PackageStore& Store() const;
  BundleSource& Bundles() const;

  std::string name_;
  std::shared_ptr<FolderSource> simulated_;
  std::shared_ptr<PackageStore> store_;
  std::shared_ptr<BundleSource> bundles_;
  std::vector<std::shared_ptr<AssetHandle>> handles_;
};

}  // namespace Engine
