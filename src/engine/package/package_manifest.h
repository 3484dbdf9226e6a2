#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <class T>
class Fields;

/// What a manifest says of one bundle.
struct BundleInfo {
  std::string name;
  std::string sha256;
  std::int64_t size = 0;
  /// The paths of the files in it.
  std::vector<std::string> assets;
  /// The names of the bundles that those refer to.
  std::vector<std::string> needs;

  static void Describe(Fields<BundleInfo>& fields);

  std::string FileName() const { return sha256 + ".zip"; }
  /// A content error unless a file of that size and digest is this bundle.
  void Verify(std::int64_t actualSize, const std::string& actualSha256) const;
};

/// One version of a resource package. The folder of a package "Res" holds:
///
///     Res.version         the newest version, as text
///     Res_<version>.json  {"bundles": [{"name", "sha256", "size", "assets", "needs"}, ...]}
///     <sha256>.zip        a bundle
///
/// A version is the first 16 digits of its manifest's SHA-256, so whoever names a version also
/// vouches for the manifest and, through it, for every bundle.
class PackageManifest {
 public:
  /// The most bytes that the text of a manifest may have.
  static constexpr std::int64_t kLargestText = std::int64_t{16} << 20;
  /// And of a version file.
  static constexpr std::size_t kLargestVersionText = std::size_t{1} << 10;
  /// The most bytes that a bundle may have.
  static constexpr std::int64_t kLargestBundle = std::int64_t{1} << 32;
  /// The hexadecimal digits of a bundle's SHA-256.
  static constexpr std::size_t kDigestDigits = 64;

  static std::string VersionFileName(const std::string& package) { return package + ".version"; }
  /// A format error unless `version` has the form of one, so that it cannot lead to another folder.
  static std::string FileName(const std::string& package, const std::string& version);

  static std::string Write(const std::vector<BundleInfo>& bundles);
  static std::string VersionOf(std::string_view text);

  /// A content error unless `text` is the sound manifest of `version`.
  PackageManifest(const std::string& text, const std::string& version);

  const std::string& Version() const { return version_; }
  const std::vector<BundleInfo>& Bundles() const { return bundles_; }
  /// Null when no bundle has that file.
  const BundleInfo* BundleOf(const std::string& path) const;
  /// `bundle` and all that it needs, directly or not.
  std::vector<const BundleInfo*> WithNeeds(const BundleInfo& bundle) const;

 private:
  void Index();

  std::string version_;
  std::vector<BundleInfo> bundles_;
  std::map<std::string, std::size_t> byName_;
  std::map<std::string, std::size_t> byAsset_;
};

}  // namespace Engine
