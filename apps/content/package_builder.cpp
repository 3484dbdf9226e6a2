/*
 * Sorts files into bundles by their parent folder and finds out which bundles need which from the
 * texts in their JSON files. `Add` and `AddFolder` fill a map of maps, and `Build` and
 * `LargestManifest` read it, both through `Listed`, so their manifests differ only in digests and
 * sizes. A reference counts only if its target has been added by the time one of these two runs.
 */
#include "content/package_builder.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/base/digest.h"
#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/content/asset_source.h"
#include "engine/package/bundle.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;

// Iterating a JSON object gives its values, so member names are not collected.
void CollectTexts(const Engine::Json& value, std::vector<std::string>& texts) {
  if (value.is_string()) texts.push_back(value.get<std::string>());
  if (!value.is_structured()) return;
  for (const Engine::Json& item : value) CollectTexts(item, texts);
}

/// The addresses that the file may refer to, without the names of parts.
std::vector<std::string> ReferencesOf(const std::string& path, const std::string& bytes) {
  if (!path.ends_with(".json")) return {};
  std::vector<std::string> texts;
  try {
    CollectTexts(Engine::ParseJson(bytes), texts);
  } catch (const Engine::Error& error) {
    // The parser does not know which file it reads, so the path is put in front of its message
    // here.
    throw Engine::Error(Engine::ErrorKind::Content, path + ": " + error.Message());
  }
  for (std::string& text : texts) {
    // "UI/a.png#part" is cut to "UI/a.png"; without a '#', `find` gives `npos` and the whole text
    // stays. Texts that are no addresses pass through here too, and drop out in `NeedsOf` when no
    // file matches.
    text = Engine::ResolveAddress(text.substr(0, text.find('#')), path);
  }
  return texts;
}

}  // namespace

void PackageBuilder::AddFolder(const Engine::Path& root) {
  for (const fs::directory_entry& file :
       fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
    if (file.is_regular_file()) Add(file.path().lexically_relative(root), Engine::ReadFile(file));
  }
}

void PackageBuilder::Add(const std::string& path, std::string bytes) {
  // The first file of a folder creates its bundle; adding the same path again replaces the earlier
  // bytes.
  bundles_[BundleNameOf(path)][path] = std::move(bytes);
}

std::string PackageBuilder::Build(const Writer& write) const {
  std::vector<Engine::BundleInfo> listed;
  for (const auto& [name, files] : bundles_) {
    const std::string bytes = Engine::Bundle::Pack(files);
    Engine::BundleInfo bundle = Listed(name, files);
    bundle.sha256 = Engine::Digest::Of(Engine::Digest::Kind::Sha256, bytes);
    bundle.size = std::ssize(bytes);
    // The record must have its digest and size before this call, and is moved away after it.
    write(bundle, bytes);
    listed.push_back(std::move(bundle));
  }
  return Engine::PackageManifest::Write(listed);
}

std::size_t PackageBuilder::LargestManifest() const {
  std::vector<Engine::BundleInfo> listed;
  for (const auto& [name, files] : bundles_) {
    Engine::BundleInfo bundle = Listed(name, files);
    bundle.sha256 = std::string(Engine::PackageManifest::kDigestDigits, '0');
    bundle.size = Engine::PackageManifest::kLargestBundle;
    listed.push_back(std::move(bundle));
  }
  return Engine::PackageManifest::Write(listed).size();
}

Engine::BundleInfo PackageBuilder::Listed(const std::string& name, const Files& files) const {
  Engine::BundleInfo bundle{.name = name, .needs = NeedsOf(name, files)};
  for (const auto& file : files) bundle.assets.push_back(file.first);
  return bundle;
}

std::string PackageBuilder::BundleNameOf(const std::string& path) {
  // "UI/Icons/a.png" belongs to "UI/Icons", not to "UI"; a file at the top gives the empty name.
  return Engine::Path(path).parent_path();
}

bool PackageBuilder::Contains(const std::string& path) const {
  const auto bundle = bundles_.find(BundleNameOf(path));
  return bundle != bundles_.end() && bundle->second.contains(path);
}

std::vector<std::string> PackageBuilder::NeedsOf(const std::string& name,
                                                 const Files& files) const {
  std::set<std::string> needs;
  for (const auto& [path, bytes] : files) {
    for (const std::string& address : ReferencesOf(path, bytes)) {
      // A reference may leave out ".json". The suffix changes only the last part of the path, so
      // the bundle's name is the same either way.
      if (Contains(address) || Contains(address + ".json")) needs.insert(BundleNameOf(address));
    }
  }
  // References within the folder itself are no need. The set has already sorted the names and
  // merged duplicates.
  needs.erase(name);
  return {needs.begin(), needs.end()};
}

}  // namespace Quarn::Content
