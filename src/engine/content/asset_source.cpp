#include "engine/content/asset_source.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/type_name.h"
#include "engine/content/content_problems.h"
#include "engine/host/host.h"

namespace Engine {
namespace {

constexpr std::string_view kBuiltInPrefix = "builtin:";

// Each file that refers to another takes stack, so a chain of them must end.
constexpr std::size_t kMaxChain = 64;

std::shared_ptr<Asset> Named(std::shared_ptr<Asset> asset, const std::string& path) {
  const std::string file = Path(path).filename();
  asset->name = file.substr(0, file.find('.'));
  return asset;
}

/// The files of a chain that leads back to its first, by their names: "Card.json → Badge.json →
/// Card.json". A key is a path, and for a file read as one kind of several, its kind after '|'.
std::string Chain(std::span<const std::string> keys) {
  std::string chain;
  for (const std::string& key : keys) {
    chain += Path(key.substr(0, key.find('|'))).filename().string() + " → ";
  }
  return chain + Path(keys.front().substr(0, keys.front().find('|'))).filename().string();
}

}  // namespace

AssetFile AssetSource::Open(const std::string& address) {
  const std::string path = PathOf(address);
  return {path, ReadBytes(path), *this};
}

std::pair<AssetSource&, std::string> AssetSource::Locate(const std::string& address) {
  if (address.starts_with(kBuiltInPrefix)) {
    return {BuiltInResources(), address.substr(kBuiltInPrefix.size())};
  }
  return {*this, address};
}

std::shared_ptr<Asset> AssetSource::Load(const std::string& address, const AssetKind& kind) {
  const auto [source, here] = Locate(address);
  return source.LoadHere(here, kind);
}

std::shared_ptr<Asset> AssetSource::LoadHere(const std::string& address, const AssetKind& kind) {
  const std::size_t hash = address.find('#');
  const std::shared_ptr<Asset> asset =
      hash == std::string::npos ? LoadFile(PathOf(address), kind)
                                : LoadFile(PathOf(address.substr(0, hash)), KindOf<Asset>())
                                      ->FindSubAsset(address.substr(hash + 1));
  if (!asset || !kind.accepts(*asset)) {
    throw Error(ErrorKind::Content,
                Format("there is no {0} at \"{1}\"", SimpleTypeName(kind.type), address));
  }
  return asset;
}

std::string AssetSource::PathOf(const std::string& address) const {
  if (Contains(address)) return address;
  if (Contains(address + ".json")) return address + ".json";
  throw Error(ErrorKind::FileNotFound, "there is no asset \"" + address + "\"");
}

std::shared_ptr<Asset> AssetSource::LoadFile(const std::string& path, const AssetKind& kind) {
  // A record says itself what it is; any other file can be read as several kinds.
  const bool isRecord = !kind.fromFile || (kind.described && path.ends_with(".json"));
  const std::string key = isRecord ? path : path + "|" + kind.type.name();
  if (std::shared_ptr<Asset> asset = inUse_[key].lock()) return asset;
  if (ContentProblems::IsOpen() && failed_.contains(key)) throw ContentProblems::Noted();

  if (const auto again = std::ranges::find(beingRead_, key); again != beingRead_.end()) {
    throw Error(ErrorKind::Content, "a chain of files leads back to its first: " +
                                        Chain(std::span(again, beingRead_.end())));
  }
  if (beingRead_.size() >= kMaxChain) {
    throw Error(ErrorKind::Content,
                Format("{0} is nested in more than {1} files that refer each to the next", path,
                       kMaxChain));
  }
  beingRead_.push_back(key);
  const ScopeGuard done([&] { beingRead_.pop_back(); });
  const ContentProblems::Reading reading(path, shownRoot_);

  const AssetFile file = Open(path);
  try {
    if (!isRecord) {
      std::shared_ptr<Asset> asset = Named(kind.fromFile(file), path);
      Keep(key, asset);
      return asset;
    }
    const AuthoredValue record = AuthoredValue::Parse(file);
    std::shared_ptr<Asset> asset = Named(kind.CreateFor(record), path);
    Keep(key, asset);  // before its fields are read, so that two records can name each other
    kind.Fill(*asset, record);
    return asset;
  } catch (...) {
    inUse_.erase(key);
    // A file's mistakes are its own, and are told once, not by each file that refers to it.
    if (ContentProblems::IsOpen()) {
      if (holdsAll_) failed_.insert(key);
      ContentProblems::NoteAndPass(path);
    }
    throw;
  }
}

void AssetSource::HoldAll(bool holds) {
  holdsAll_ = holds;
  if (holds) return;
  held_.clear();
  failed_.clear();
}

void AssetSource::Keep(const std::string& key, const std::shared_ptr<Asset>& asset) {
  inUse_[key] = asset;
  if (holdsAll_) held_.push_back(asset);
}

bool FolderSource::Contains(const std::string& path) const {
  std::error_code ignored;
  return StaysInside(path) && std::filesystem::is_regular_file(folder_ / path, ignored);
}

std::string FolderSource::ReadBytes(const std::string& path) { return ReadFile(folder_ / path); }

AssetSource& BuiltInResources() {
  // By folder, so that an early call does not settle it before the host has been filled.
  static std::map<Path, FolderSource> sources;
  const Path folder = TheHost().appFolder / "Resources";
  return sources.try_emplace(folder, folder).first->second;
}

std::string ResolveAddress(const std::string& reference, const std::string& from) {
  if (!reference.starts_with("./") && !reference.starts_with("../")) return reference;
  return (Path(from).parent_path() / reference).lexically_normal();
}

}  // namespace Engine
