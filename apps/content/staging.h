#pragma once

#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// The source folder as the publisher reads it: app/, package/ and shipped.txt copied into a
/// temporary folder of its own, which the checks and the packing read in its place, and which goes
/// with it. The source is the only ground of the copy:
///
/// - A link that leads out of the source folder is refused, and nothing that it points to is read.
///   One that leads to a file or a folder inside it is copied as what it points to, so the copy
///   has no links. One that leads to a folder that holds it (`up -> ..`), or round through other
///   links to where it stands, is refused as a loop, and so is one that leads nowhere. A folder is
///   copied through one link at most, and a second link to it is refused; links to one file share
///   one copy. So links multiply neither time nor room.
/// - A FIFO, a socket or a device is refused, and never opened.
/// - A file larger than a bundle's entry may be (`Engine::Bundle::kLargestFile`) is refused, and
///   every other is copied a block at a time, so no file is held whole.
/// - Every SVG file of app/ and package/ is drawn, by the worker in a child of its own, at each
///   density that content gives it (see `DrawSvgFiles`), and the copy holds the drawings in its
///   place.
///
/// Each refusal is a line that names the file by its path below the source. While the walk refused
/// anything, nothing is drawn.
class StagedSource {
 public:
  /// Into a new temporary folder, removed with it; or into `into`, which is replaced and kept, for
  /// a build that reads the content as the player will. An argument error when `into` overlaps the
  /// source, or holds something other than a staged copy.
  explicit StagedSource(const Engine::Path& source, const Engine::Path& into = {});
  StagedSource(const StagedSource&) = delete;
  StagedSource& operator=(const StagedSource&) = delete;
  ~StagedSource();

  const Engine::Path& Folder() const { return folder_; }
  const Problems& GetProblems() const { return problems_; }
  /// Whether the walk copied every file, so that what is wrong beyond the drawings can be told.
  bool HasEveryFile() const { return hasEveryFile_; }

 private:
  Engine::Path folder_;
  bool temporary_;
  bool hasEveryFile_ = false;
  Problems problems_;
};

}  // namespace Quarn::Content
