#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/asset_source.h"
#include "engine/package/package_store.h"

namespace Engine {

/// The assets of one version of a package. An asset can be read once its bundles are open.
class BundleSource final : public AssetSource, public std::enable_shared_from_this<BundleSource> {
 public:
  BundleSource(std::shared_ptr<PackageStore> store,
               std::shared_ptr<const PackageManifest> manifest);

  const PackageManifest& Manifest() const { return *manifest_; }
  bool Contains(const std::string& path) const override;

  /// Opens, and fetches if need be, the bundle of the asset and all that it needs. They count as
  /// used while the answer is held.
  Task<std::vector<std::shared_ptr<Bundle>>> OpenBundlesFor(std::string address);
  void CloseUnusedBundles();

 private:
  std::string ReadBytes(const std::string& path) override;
  Task<std::shared_ptr<Bundle>> OpenBundle(const BundleInfo* bundle);

  std::shared_ptr<PackageStore> store_;
  std::shared_ptr<const PackageManifest> manifest_;
  std::map<const BundleInfo*, std::shared_ptr<Bundle>> open_;
  std::set<const BundleInfo*> opening_;
};

}  // namespace Engine
