#pragma once

#include <memory>
#include <string>

namespace Engine {

class AssetSource;

/// An instance of a type that authored content can name.
class Authored {
 public:
  virtual ~Authored() = default;

  /// Runs whenever its authored fields have been filled, by loading, cloning or an animator. A
  /// failure while loading is reported with the file and the place.
  virtual void OnLoaded() {}
};

/// A file of an asset source, as it is handed to a reader.
struct AssetFile {
  std::string path;
  std::string bytes;
  /// Where the assets that it refers to are found.
  AssetSource& source;
};

/// Content that is shared by count. A kind of asset is read from JSON by its `Describe`, from other
/// files by its `static std::shared_ptr<T> FromFile(const AssetFile&)`, or both.
class Asset : public Authored, public std::enable_shared_from_this<Asset> {
 public:
  /// The file's name without folder and extensions, unless it was made in code.
  std::string name;

  /// What "file#name" refers to; null when there is no such part.
  virtual std::shared_ptr<Asset> FindSubAsset(const std::string& /*name*/) { return nullptr; }
};

/// Any file, as its bytes.
class TextAsset : public Asset {
 public:
  std::string bytes;

  static std::shared_ptr<TextAsset> FromFile(const AssetFile& file);
};

}  // namespace Engine
