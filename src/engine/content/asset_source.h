#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/files.h"
#include "engine/content/fields.h"

namespace Engine {

/// Files by address, and the assets read from them. An asset that is still in use is not read
/// again.
///
/// An address is a path from the source's root; ".json" may be left out. "file#name" is a part of
/// a file, and "builtin:address" one of the built-in resources.
///
/// Records may name each other, and are freed only if one of them holds the other weakly. Any other
/// file that leads back to itself is an error.
class AssetSource {
 public:
  AssetSource() = default;
  AssetSource(const AssetSource&) = delete;
  AssetSource& operator=(const AssetSource&) = delete;
  virtual ~AssetSource() = default;

  virtual bool Contains(const std::string& path) const = 0;

  /// An absent file is a file-not-found error.
  std::string PathOf(const std::string& address) const;
  AssetFile Open(const std::string& address);

  /// The source that holds what `address` names, this one or the built-in resources, and the
  /// address within that source.
  std::pair<AssetSource&, std::string> Locate(const std::string& address);

  /// Never null: what is absent, malformed or of another kind is an error.
  std::shared_ptr<Asset> Load(const std::string& address, const AssetKind& kind);
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    return std::static_pointer_cast<T>(Load(address, KindOf<T>()));
  }

  /// While set, every asset that it reads stays until it is cleared, even when nothing uses it,
  /// for a reader that goes through all of them and would otherwise read some many times. A file
  /// that fails while `ContentProblems` notes its mistake is not read again, since it was told.
  void HoldAll(bool holds);

  /// How the lines of `ContentProblems` name its files: from a folder above its own, as "package/"
  /// before "Assets/Shop.json". Other messages name them from its own root.
  void SetShownRoot(std::string root) { shownRoot_ = std::move(root); }
  const std::string& ShownRoot() const { return shownRoot_; }

 private:
  virtual std::string ReadBytes(const std::string& path) = 0;

  std::shared_ptr<Asset> LoadHere(const std::string& address, const AssetKind& kind);
  std::shared_ptr<Asset> LoadFile(const std::string& path, const AssetKind& kind);
  void Keep(const std::string& key, const std::shared_ptr<Asset>& asset);

  std::map<std::string, std::weak_ptr<Asset>> inUse_;
  /// The files that are being read, each from the one that refers to it.
  std::vector<std::string> beingRead_;
  bool holdsAll_ = false;
  std::vector<std::shared_ptr<Asset>> held_;
  std::set<std::string> failed_;
  std::string shownRoot_;
};

/// The files of a folder.
class FolderSource : public AssetSource {
 public:
  explicit FolderSource(Path folder) : folder_(std::move(folder)) {}

  bool Contains(const std::string& path) const override;

 private:
  std::string ReadBytes(const std::string& path) override;

  Path folder_;
};

/// The folder "Resources" of the app.
AssetSource& BuiltInResources();

/// The address that `reference` means in the file `from`: "./" and "../" start at its folder.
std::string ResolveAddress(const std::string& reference, const std::string& from);

}  // namespace Engine
