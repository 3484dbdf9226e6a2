#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct zip;

namespace Engine {

/// A zip archive of assets under their full paths, held in memory.
class Bundle {
 public:
  /// The archive of `files`, by path. The same files always give the same bytes.
  static std::string Pack(const std::map<std::string, std::string>& files);

  /// The most that a file in a bundle may inflate to: twice the largest image, with room for long
  /// sounds, and still a small share of what a phone holds.
  static constexpr std::int64_t kLargestFile = std::int64_t{128} << 20;

  /// A content error unless `bytes` are a zip archive. `name` is what its errors call it.
  Bundle(std::string name, std::string bytes);
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;
  ~Bundle() = default;

  /// A content error for a file that is absent or damaged, or larger than `kLargestFile` or than
  /// the archive's directory says, which is found before it is inflated whole. What it holds grows
  /// with the bytes that arrive, not with the size that the directory claims.
  std::string Read(const std::string& path) const;

 private:
  std::string name_;
  std::string bytes_;
  std::unique_ptr<zip, void (*)(zip*)> archive_;
};

}  // namespace Engine
