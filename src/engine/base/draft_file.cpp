#include "engine/base/draft_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/base/error.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowUnwritable(const Path& path) {
  const std::string reason = std::generic_category().message(errno);
  throw Error(ErrorKind::Io, "cannot write " + path.string() + ": " + reason);
}

}  // namespace

DraftFile::DraftFile(Path path) : path_(std::move(path)), draft_(DraftOf(path_)) {
  std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be opened
  std::filesystem::create_directories(path_.parent_path(), ignored);
  file_ = open(draft_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file_ < 0) ThrowUnwritable(path_);
}

Path DraftFile::DraftOf(const Path& path) { return path.string() + ".tmp"; }

DraftFile::~DraftFile() {
  close(file_);
  if (!draft_.empty()) unlink(draft_.c_str());
}

void DraftFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(file_, bytes.data(), bytes.size());
    if (count > 0) bytes.remove_prefix(count);
    if (count < 0 && errno != EINTR) ThrowUnwritable(path_);
  }
}

void DraftFile::Sync() {
  if (fsync(file_) != 0) ThrowUnwritable(path_);
}

void DraftFile::Commit() {
  if (rename(draft_.c_str(), path_.c_str()) != 0) ThrowUnwritable(path_);
  draft_.clear();
}

}  // namespace Engine
