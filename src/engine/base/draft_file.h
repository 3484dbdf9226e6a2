#pragma once

#include <string_view>

#include "engine/base/files.h"
#include "engine/base/own_folder.h"

namespace Engine {

/// A file that is written beside its place and renamed into it when it is whole. One that is not
/// committed is removed. Whatever stands in the place of the draft, or stands in the place of the
/// file and is not a file, is removed first, and the draft is never opened through a link. Every
/// failure is an I/O error.
class DraftFile {
 public:
  /// Creates missing folders.
  explicit DraftFile(const Path& path);
  /// For a file of our own below `root`, whose folders are made as `OwnFolder::Make` makes them.
  DraftFile(const Path& root, const Path& path);
  DraftFile(const DraftFile&) = delete;
  DraftFile& operator=(const DraftFile&) = delete;
  ~DraftFile();

  /// Where the draft of a file at `path` is written.
  static Path DraftOf(const Path& path);

  void Write(std::string_view bytes);
  /// Waits until the bytes would outlast a power cut.
  void Sync();
  void Commit();

 private:
  DraftFile(OwnFolder folder, const Path& path);

  OwnFolder folder_;
  Path path_;
  std::string name_;
  std::string draftName_;
  int file_ = -1;
  bool committed_ = false;
};

}  // namespace Engine
