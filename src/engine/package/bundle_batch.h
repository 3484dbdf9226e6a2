#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/package/package_outcome.h"
#include "engine/package/package_store.h"

namespace Engine {

struct BatchLimits {
  int parallel = 1;
  /// For each file, after its first attempt.
  int retries = 0;
};

/// Bundles that are brought into the cache together: a downloader or an unpacker.
class BundleBatch : public std::enable_shared_from_this<BundleBatch> {
 public:
  enum class Kind { Download, Unpack };

  BundleBatch(Kind kind, std::shared_ptr<PackageStore> store,
              const std::vector<BundleInfo>& bundles, BatchLimits limits);

  int FileCount() const { return static_cast<int>(writers_.size()); }
  std::int64_t TotalBytes() const { return totalBytes_; }
  std::int64_t DoneBytes() const;
  /// From 0 to 1.
  float Progress() const;

  /// A download stops at the first file that has used up its retries; an unpacking goes on.
  Task<PackageOutcome> Begin();

 private:
  Task<> DownloadAll();
  Task<> DownloadOne(std::shared_ptr<BundleWriter> writer, std::shared_ptr<const HttpLane> lane);
  Task<> UnpackAll();
  void UnpackOne(BundleWriter& writer);

  Kind kind_;
  std::shared_ptr<PackageStore> store_;
  BatchLimits limits_;
  std::vector<std::shared_ptr<BundleWriter>> writers_;
  std::int64_t totalBytes_ = 0;
  CancellationSource stop_;
  std::optional<Error> firstFailure_;
};

}  // namespace Engine
