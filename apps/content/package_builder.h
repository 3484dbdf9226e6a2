#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/package/package_manifest.h"

namespace Quarn::Content {

/// Makes the bundles of a resource package: one for each folder, named after it. A bundle needs
/// those of the assets whose addresses stand as texts in its JSON files.
class PackageBuilder {
 public:
  using Writer = std::function<void(const Engine::BundleInfo& bundle, const std::string& bytes)>;

  /// Every file below `root`, at its path from there.
  void AddFolder(const Engine::Path& root);
  void Add(const std::string& path, std::string bytes);
  /// Whether some file makes the bundle of that name.
  bool HasBundle(const std::string& name) const { return bundles_.contains(name); }

  /// Hands each bundle to `write`, and answers the text of the manifest. The same files always
  /// give the same bundles.
  std::string Build(const Writer& write) const;
  /// The most bytes that the text of the manifest that `Build` answers may have, told before any
  /// bundle is made: each bundle's size has the most digits that a manifest allows.
  std::size_t LargestManifest() const;

 private:
  using Files = std::map<std::string, std::string>;

  static std::string BundleNameOf(const std::string& path);

  /// Its record in the manifest, but for its digest and size.
  Engine::BundleInfo Listed(const std::string& name, const Files& files) const;
  bool Contains(const std::string& path) const;
  std::vector<std::string> NeedsOf(const std::string& name, const Files& files) const;

  std::map<std::string, Files> bundles_;
};

}  // namespace Quarn::Content
