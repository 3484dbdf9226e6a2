/*
 * Writes to a draft beside the target, which takes the target's name only on Commit. Callers
 * write, sync if the bytes must be on disk first, and then commit; a draft destroyed uncommitted
 * is deleted.
 */
#include "engine/base/draft_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/base/error.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowUnwritable(const Path& path) { throw IoError("write", path, errno); }

OwnFolder MadeFolder(const Path& folder) {
  // A bare file name has no parent path and belongs in the current folder.
  if (folder.empty()) return OwnFolder::Given(".");
  std::error_code ignored;  // a folder that cannot be made shows as one that cannot be opened
  std::filesystem::create_directories(folder, ignored);
  return OwnFolder::Given(folder);
}

}  // namespace

DraftFile::DraftFile(const Path& path) : DraftFile(MadeFolder(path.parent_path()), path) {}

DraftFile::DraftFile(const Path& root, const Path& path)
    : DraftFile(OwnFolder::Make(root, path.parent_path()), path) {}

DraftFile::DraftFile(OwnFolder folder, const Path& path)
    : folder_(std::move(folder)),
      path_(path),
      name_(path.filename()),
      draftName_(DraftOf(path).filename()) {
  folder_.ClearForFile(name_);
  file_ = folder_.OpenForWriting(draftName_, O_TRUNC);
}

Path DraftFile::DraftOf(const Path& path) { return path.string() + ".tmp"; }

DraftFile::~DraftFile() {
  close(file_);
  if (!committed_) unlinkat(folder_.Descriptor(), draftName_.c_str(), 0);
}

void DraftFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(file_, bytes.data(), bytes.size());
    // The system may take only part: if 4 of 10 bytes go, the loop continues with the other 6. An
    // interrupted call is tried again.
    if (count > 0) bytes.remove_prefix(count);
    if (count < 0 && errno != EINTR) ThrowUnwritable(path_);
  }
}

void DraftFile::Sync() {
  if (fsync(file_) != 0) ThrowUnwritable(path_);
}

void DraftFile::Commit() {
  folder_.Rename(draftName_, name_);
  // Set only after the rename, so if that throws the destructor still removes the draft.
  committed_ = true;
}

}  // namespace Engine
