#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/net/http.h"
#include "engine/package/bundle.h"
#include "engine/package/bundle_writer.h"
#include "engine/package/package_manifest.h"

namespace Engine {

/// Where the files of a package are served. Failed downloads alternate between the two addresses.
class RemoteAddresses {
 public:
  virtual ~RemoteAddresses() = default;

  virtual std::string GetRemoteMainURL(const std::string& fileName) const = 0;
  virtual std::string GetRemoteFallbackURL(const std::string& fileName) const = 0;
};

/// The three places where the files of a package lie: shipped with the app in
/// "StreamingAssets/<package>", cached in "packages/<package>" of the data folder, and remote.
/// Nothing that it answers is unverified. Failures are thrown.
class PackageStore : public std::enable_shared_from_this<PackageStore> {
 public:
  /// Without `remote` it has only what shipped with the app.
  PackageStore(std::string package, std::shared_ptr<const RemoteAddresses> remote);

  /// Makes the cache folder or, without a remote, checks that the package has shipped.
  void Prepare() const;

  Task<std::string> ReadVersion(bool appendTimeStamp, int timeoutSeconds);
  Task<std::shared_ptr<const PackageManifest>> ReadManifest(std::string version,
                                                            int timeoutSeconds);
  /// From the cache, the app or the remote: the first that has it undamaged.
  Task<std::shared_ptr<Bundle>> OpenBundle(BundleInfo bundle);

  // These two look at the file's size only.
  bool IsCached(const BundleInfo& bundle) const;
  bool IsShipped(const BundleInfo& bundle) const;

  std::shared_ptr<BundleWriter> NewWriter(const BundleInfo& bundle) const;
  Task<> Download(std::shared_ptr<BundleWriter> writer, int retries,
                  std::shared_ptr<const HttpLane> lane = {}, CancellationToken token = {});
  /// Copies a shipped bundle into the cache.
  void Unpack(BundleWriter& writer) const;

  void RemoveBundlesUnusedBy(const PackageManifest& manifest) const;
  void RemoveManifestsOtherThan(const PackageManifest& manifest) const;

 private:
  Path ShippedFile(const std::string& fileName) const;
  Path BundleCache() const { return cache_ / "bundles"; }
  Path ManifestCache() const { return cache_ / "manifests"; }
  Task<std::string> Fetch(std::string fileName, std::string query, int timeoutSeconds,
                          std::size_t largest);

  std::string package_;
  std::shared_ptr<const RemoteAddresses> remote_;
  Path cache_;
};

}  // namespace Engine
