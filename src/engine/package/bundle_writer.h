#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/base/digest.h"
#include "engine/base/draft_file.h"
#include "engine/net/http.h"
#include "engine/package/package_manifest.h"

namespace Engine {

/// Streams a bundle into the cache and hashes it on the way. The file gets its name only when it
/// is what the manifest says.
///
/// It is not synced, which would cost more than the download: a bundle is hashed again before it
/// is used, and one that a power cut has damaged is fetched again.
class BundleWriter final : public HttpSink {
 public:
  BundleWriter(BundleInfo bundle, Path file);

  const BundleInfo& Info() const { return bundle_; }
  /// Any thread may ask.
  std::int64_t WrittenBytes() const { return written_; }

  void Begin() override;
  void Write(std::string_view bytes) override;
  void Finish() override;

 private:
  struct Draft {
    explicit Draft(const Path& path);

    DraftFile file;
    Digest digest{Digest::Kind::Sha256};
  };

  BundleInfo bundle_;
  Path file_;
  std::optional<Draft> draft_;
  std::atomic<std::int64_t> written_ = 0;
};

}  // namespace Engine
