/*
 * Writes, checks and indexes the manifest of a package. The constructor compares the text's hash
 * with the version before parsing it, then Index validates the entries and fills the two maps on
 * which the lookups rely.
 */
#include "engine/package/package_manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/digest.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/content/asset_source.h"

namespace Engine {
namespace {

constexpr std::size_t kVersionDigits = 16;

bool IsLowerHex(std::string_view text, std::size_t digits) {
  return text.size() == digits && text.find_first_not_of("0123456789abcdef") == text.npos;
}

struct ManifestRecord {
  std::vector<BundleInfo> bundles;

  static void Describe(Fields<ManifestRecord>& fields) {
    fields.Add("bundles", &ManifestRecord::bundles);
  }
};

}  // namespace

void BundleInfo::Describe(Fields<BundleInfo>& fields) {
  fields.Add("name", &BundleInfo::name);
  fields.Add("sha256", &BundleInfo::sha256);
  fields.Add("size", &BundleInfo::size);
  fields.Add("assets", &BundleInfo::assets);
  fields.Add("needs", &BundleInfo::needs);
}

// The size is compared first, so a truncated file is reported by its length and not by a digest.
void BundleInfo::Verify(std::int64_t actualSize, const std::string& actualSha256) const {
  if (actualSize != size) {
    throw Error(ErrorKind::Content, Format("it has {0} bytes instead of {1}", actualSize, size));
  }
  if (actualSha256 != sha256) {
    throw Error(ErrorKind::Content, "its SHA-256 is " + actualSha256 + " instead of " + sha256);
  }
}

std::string PackageManifest::FileName(const std::string& package, const std::string& version) {
  if (!IsLowerHex(version, kVersionDigits)) {
    // The text may be anything that a server sent, so the message quotes at most 64 characters of
    // it.
    throw Error(ErrorKind::Format, "\"" + version.substr(0, 64) + "\" is not a package version");
  }
  return package + "_" + version + ".json";
}

// The version is a hash of this exact text, so a change to the key order, the indentation or the
// final newline gives the same bundles another version.
std::string PackageManifest::Write(const std::vector<BundleInfo>& bundles) {
  auto records = nlohmann::ordered_json::array();
  for (const BundleInfo& bundle : bundles) {
    records.push_back({{"name", bundle.name},
                       {"sha256", bundle.sha256},
                       {"size", bundle.size},
                       {"assets", bundle.assets},
                       {"needs", bundle.needs}});
  }
  return nlohmann::ordered_json{{"bundles", records}}.dump(2) + "\n";
}

std::string PackageManifest::VersionOf(std::string_view text) {
  return Digest::Of(Digest::Kind::Sha256, text).substr(0, kVersionDigits);
}

PackageManifest::PackageManifest(const std::string& text, const std::string& version)
    : version_(version) {
  if (VersionOf(text) != version) {
    throw Error(ErrorKind::Content, "the manifest is damaged, or not that of version " + version);
  }
  const AssetFile file{"the manifest", text, BuiltInResources()};
  bundles_ = ReadAs<ManifestRecord>(AuthoredValue::Parse(file)).bundles;
  Index();
}

// The pointer leads into this manifest's own list and is valid as long as the manifest is.
const BundleInfo* PackageManifest::BundleOf(const std::string& path) const {
  const auto found = byAsset_.find(path);
  return found == byAsset_.end() ? nullptr : &bundles_[found->second];
}

// The list grows while it is walked, hence the index instead of iterators. If A needs B, and B
// needs A and C, the result is A, B, C: the search for duplicates also ends cycles. It compares
// addresses, so `bundle` must be an entry of this manifest.
std::vector<const BundleInfo*> PackageManifest::WithNeeds(const BundleInfo& bundle) const {
  std::vector<const BundleInfo*> all = {&bundle};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (const std::string& name : all[i]->needs) {
      const BundleInfo* needed = &bundles_[byName_.at(name)];
      if (std::ranges::find(all, needed) == all.end()) all.push_back(needed);
    }
  }
  return all;
}

void PackageManifest::Index() {
  const auto expect = [](bool holds, const BundleInfo& bundle, const std::string& problem) {
    if (holds) return;
    throw Error(ErrorKind::Content, "the manifest's bundle \"" + bundle.name + "\" " + problem);
  };
  for (std::size_t i = 0; i < bundles_.size(); ++i) {
    const BundleInfo& bundle = bundles_[i];
    // The digest becomes a file name, so nothing but hexadecimal digits may pass.
    expect(IsLowerHex(bundle.sha256, kDigestDigits), bundle, "has a malformed digest");
    expect(bundle.size > 0 && bundle.size <= kLargestBundle, bundle, "has an impossible size");
    // This both fills the map and finds duplicates, since emplace refuses a name that is already
    // there.
    expect(byName_.emplace(bundle.name, i).second, bundle, "is listed twice");
    // An asset that two bundles list stays with the first.
    for (const std::string& asset : bundle.assets) byAsset_.emplace(asset, i);
  }
  // A second pass, because a bundle may need one that is listed after it. WithNeeds relies on this
  // check when it looks names up.
  for (const BundleInfo& bundle : bundles_) {
    for (const std::string& name : bundle.needs) {
      expect(byName_.contains(name), bundle, "needs \"" + name + "\", which is not listed");
    }
  }
}

}  // namespace Engine
