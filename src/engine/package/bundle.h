#pragma once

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

  /// A content error unless `bytes` are a zip archive.
  explicit Bundle(std::string bytes);
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;
  ~Bundle() = default;

  std::string Read(const std::string& path) const;

 private:
  std::string bytes_;
  std::unique_ptr<zip, void (*)(zip*)> archive_;
};

}  // namespace Engine
