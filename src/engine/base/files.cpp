/*
 * Reads whole files, replaces them through a `DraftFile` that is renamed only after its bytes are
 * synced, and turns `errno` codes into errors.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "engine/base/draft_file.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowUnreadable(const Path& path) {
  // Saved first, since building the message may change `errno`.
  const int code = errno;
  throw Error(code == ENOENT ? ErrorKind::FileNotFound : ErrorKind::Io,
              Format("cannot read {0}: {1}", path.string(), std::generic_category().message(code)));
}

}  // namespace

Error IoError(std::string_view doing, const Path& path, int code) {
  const std::string reason = std::generic_category().message(code);
  if (code == ENOSPC || code == EDQUOT || code == EFBIG) {
    return {ErrorKind::Storage, Format("cannot {0} {1}: the storage has no room for it ({2})",
                                       doing, path.string(), reason)};
  }
  return {ErrorKind::Io, Format("cannot {0} {1}: {2}", doing, path.string(), reason)};
}

std::string ReadFile(const Path& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) ThrowUnreadable(path);
  const ScopeGuard closer([file] { close(file); });

  std::string bytes;
  std::array<char, 65'536> block;
  // Only 0, the end of the file, stops the loop. A failed read gives -1 and enters the body, where
  // an interrupted one (EINTR) is tried again.
  while (const ssize_t count = read(file, block.data(), block.size())) {
    if (count > 0) bytes.append(block.data(), count);
    if (count < 0 && errno != EINTR) ThrowUnreadable(path);
  }
  return bytes;
}

void WriteFile(const Path& path, std::string_view bytes) {
  DraftFile file(path);
  file.Write(bytes);
  file.Sync();
  file.Commit();
}

bool StaysInside(std::string_view name) {
  // A C call would take the path to end at the zero byte, and so open another name than the one
  // checked here.
  if (name.find('\0') != std::string_view::npos) return false;
  // Whole steps are compared, so "a..b" passes and "a/../b" does not. An absolute "/a" fails by
  // the empty step before its slash.
  return std::ranges::none_of(Split(name, '/'),
                              [](const std::string& step) { return step.empty() || step == ".."; });
}

}  // namespace Engine
