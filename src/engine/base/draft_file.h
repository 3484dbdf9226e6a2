#pragma once

#include <string_view>

#include "engine/base/files.h"

namespace Engine {

/// A file that is written beside its place and renamed into it when it is whole. One that is not
/// committed is removed. Every failure is an I/O error.
class DraftFile {
 public:
  /// Creates missing folders.
  explicit DraftFile(Path path);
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
  Path path_;
  Path draft_;
  int file_ = -1;
};

}  // namespace Engine
