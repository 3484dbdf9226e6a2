#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace Engine {

/// A folder of our own, below a folder that is given and trusted as it is: the data folder. Below
/// that root nothing is reached through a link, for reading, writing or removing. A link, like any
/// entry of the wrong kind, is damage: it is removed with a warning, and removing it removes the
/// link only. Every failure is an I/O error that names the path.
class OwnFolder {
 public:
  /// What stands at a name, as it is and not where a link leads.
  struct Entry {
    enum class Kind { File, Folder, Link, Other };

    std::string name;
    Kind kind{};
    std::int64_t size = 0;
    std::chrono::system_clock::time_point written;
  };

  /// The folder itself, which must be one.
  static OwnFolder Given(const Path& folder);
  /// `folder` below `root`, made level by level. Whatever stands in the place of a level and is
  /// not a folder is removed with a warning, and a level that we may not enter gets its
  /// permissions back.
  static OwnFolder Make(const Path& root, const Path& folder);
  /// The same without making or removing anything: nothing where a level is missing or is not a
  /// folder.
  static std::optional<OwnFolder> Find(const Path& root, const Path& folder);

  OwnFolder(OwnFolder&& other) noexcept;
  OwnFolder& operator=(OwnFolder&& other) noexcept;
  ~OwnFolder();

  const Path& Where() const { return where_; }
  int Descriptor() const { return descriptor_; }

  /// Nothing when the name is absent.
  std::optional<Entry> Look(const std::string& name) const;
  std::vector<Entry> Entries() const;

  /// Removes what stands at `name`, a folder with all that is in it, however deep, with a few
  /// descriptors. Nothing when it is absent.
  void Remove(const std::string& name) const;
  /// Removes, with a warning, what stands at `name` unless it is a regular file.
  void ClearForFile(const std::string& name) const;
  /// The bytes of the regular file at `name` when it has at most `largest` of them; nothing when
  /// it is absent. Anything else that stands there is removed with a warning, so that a FIFO
  /// never blocks and a huge file is never read.
  std::optional<std::string> Read(const std::string& name, std::int64_t largest) const;
  /// Opens the regular file at `name` for writing, with `flags` added, after clearing what else
  /// stands there. The caller closes the descriptor.
  int OpenForWriting(const std::string& name, int flags) const;
  /// Renames within the folder, over a file that stands at `to`.
  void Rename(const std::string& from, const std::string& to) const;

 private:
  OwnFolder(int descriptor, Path where) : descriptor_(descriptor), where_(std::move(where)) {}

  static std::optional<OwnFolder> Walk(const Path& root, const Path& folder, bool make);
  /// The folder that stands at `name`.
  OwnFolder Enter(const std::string& name) const;
  void RemoveDamaged(const Entry& entry, std::string_view what) const;
  void RemoveFolder(const std::string& name) const;

  int descriptor_ = -1;
  Path where_;
};

/// The bytes of `file` below `root`, as `OwnFolder::Read` answers them.
std::optional<std::string> ReadOwnFile(const Path& root, const Path& file, std::int64_t largest);
/// Writes as `WriteFile` does, into a folder of our own below `root`.
void WriteOwnFile(const Path& root, const Path& file, std::string_view bytes);
/// Removes `path` below `root` and all that is in it, without descending through a link.
void RemoveOwn(const Path& root, const Path& path);

}  // namespace Engine
