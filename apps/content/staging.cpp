#include "content/staging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "content/image_check.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/package/bundle.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr std::int64_t kLargestFile = Bundle::kLargestFile;

Path MakeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "quarn-staged-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw Error(ErrorKind::Io, Format("cannot make a temporary folder: {0}", std::strerror(errno)));
  }
  return pattern;
}

bool IsWithin(const Path& path, const Path& folder) {
  const Path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

const char* KindOfSpecial(const struct stat& status) {
  if (S_ISFIFO(status.st_mode)) return "a FIFO";
  if (S_ISSOCK(status.st_mode)) return "a socket";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "a device";
  return "neither a file nor a folder";
}

// One walk of the source into the copy.
class Stager {
 public:
  Stager(const Path& source, const Path& copy, Problems& problems)
      : given_(source), source_(fs::canonical(source)), copy_(copy), problems_(problems) {}

  void Run() {
    for (const char* part : {"app", "package", "shipped.txt"}) {
      std::error_code failed;
      if (fs::symlink_status(source_ / part, failed).type() != fs::file_type::not_found) {
        Stage(part);
      } else if (part != std::string_view("shipped.txt")) {
        problems_.push_back("there is no folder " + (given_ / part).string());
      }
    }
  }

 private:
  // `name` is the entry's path below the source, as the author sees it: the walk goes through the
  // folders that links inside the source lead to, under the names of the links.
  void Stage(const Path& name) { StageFrom(name, source_ / name); }

  void StageFrom(const Path& name, const Path& place) {
    struct stat status{};
    if (lstat(place.c_str(), &status) != 0) return Refuse(name, std::strerror(errno));
    if (S_ISLNK(status.st_mode)) return StageLink(name, place);
    if (S_ISDIR(status.st_mode)) return StageFolder(name, place);
    if (S_ISREG(status.st_mode)) return StageFile(name, place);
    Refuse(name, Format("it is {0}, which is never read", KindOfSpecial(status)));
  }

  void StageLink(const Path& name, const Path& place) {
    std::error_code failed;
    const Path target = fs::canonical(place, failed);
    if (failed) {
      // A loop of links alone is told apart from one that leads nowhere.
      return Refuse(name, failed == std::errc::too_many_symbolic_link_levels
                              ? "it is a link that leads round to itself"
                              : "it is a link that leads nowhere");
    }
    if (target != source_ && !IsWithin(target, source_)) {
      return Refuse(name, "it is a link that leads out of the source folder, which is not read");
    }
    const fs::file_status status = fs::status(target, failed);
    if (!failed && fs::is_directory(status)) return StageLinkedFolder(name, place, target);
    // A second link to the same file shares the first one's copy, so that links multiply no
    // bytes.
    const auto [first, isFirst] = linkedFiles_.try_emplace(target, name);
    if (isFirst) return StageFrom(name, target);
    std::error_code unlinked;
    fs::create_hard_link(copy_ / first->second, copy_ / name, unlinked);
    if (unlinked) StageFrom(name, target);
  }

  // Each folder is walked through one link at most, so that links within links multiply nothing.
  void StageLinkedFolder(const Path& name, const Path& place, const Path& target) {
    const Path standsIn = fs::canonical(place.parent_path());
    const bool holdsIt = target == standsIn || IsWithin(standsIn, target);
    if (holdsIt || std::ranges::find(open_, target) != open_.end()) {
      return Refuse(name, "it is a link to a folder that holds it, which would repeat forever");
    }
    const auto [first, isFirst] = linkedFolders_.try_emplace(target, name);
    if (!isFirst) {
      return Refuse(name, Format("it is a link to the folder that {0} leads to already, and a "
                                 "folder is copied through one link at most",
                                 first->second.generic_string()));
    }
    StageFrom(name, target);
  }

  void StageFolder(const Path& name, const Path& place) {
    fs::create_directories(copy_ / name);
    open_.push_back(fs::canonical(place));
    const ScopeGuard closed([&] { open_.pop_back(); });
    std::vector<Path> entries;
    std::error_code failed;
    for (fs::directory_iterator entry(place, failed), end; !failed && entry != end;
         entry.increment(failed)) {
      entries.push_back(entry->path().filename());
    }
    if (failed) return Refuse(name, failed.message());
    std::ranges::sort(entries);
    for (const Path& entry : entries) StageFrom(name / entry, place / entry);
  }

  // A block at a time. The file is opened without following a link or waiting for a writer, and
  // is read only when it is still a regular file.
  void StageFile(const Path& name, const Path& place) {
    const int file = open(place.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return Refuse(name, std::strerror(errno));
    const ScopeGuard closer([file] { close(file); });
    struct stat status{};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
      return Refuse(name, "it changed while it was read");
    }
    if (status.st_size > kLargestFile) return RefuseSize(name, status.st_size);

    const Path to = copy_ / name;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
      throw Error(ErrorKind::Io,
                  Format("cannot write {0}: {1}", to.string(), std::strerror(errno)));
    }
    const ScopeGuard outCloser([out] { close(out); });
    std::array<char, 256 * 1024> block{};
    std::int64_t copied = 0;
    while (true) {
      const ssize_t count = read(file, block.data(), block.size());
      if (count == 0) break;
      if (count < 0) {
        if (errno == EINTR) continue;
        return Refuse(name, std::strerror(errno));
      }
      // It may grow while it is read.
      copied += count;
      if (copied > kLargestFile) return RefuseSize(name, copied);
      for (ssize_t written = 0; written < count;) {
        const ssize_t step = write(out, block.data() + written, count - written);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) {
          throw Error(ErrorKind::Io,
                      Format("cannot write {0}: {1}", to.string(), std::strerror(errno)));
        }
        written += step;
      }
    }
  }

  void RefuseSize(const Path& name, std::int64_t size) {
    std::error_code ignored;
    fs::remove(copy_ / name, ignored);
    Refuse(name, Format("it has {0} bytes or more, and a file of a bundle may have at most {1} MiB",
                        size, kLargestFile >> 20));
  }

  void Refuse(const Path& name, const std::string& why) {
    problems_.push_back(Format("{0}: {1}", name.generic_string(), why));
  }

  Path given_;
  Path source_;
  Path copy_;
  Problems& problems_;
  // The folders that the walk is in, as they are.
  std::vector<Path> open_;
  // What links have led to, as it is, by the name of the first link to it.
  std::map<Path, Path> linkedFolders_;
  std::map<Path, Path> linkedFiles_;
};

// A link in its place goes, and nothing that it leads to.
void Replace(const Path& folder, const Path& source) {
  if (fs::is_symlink(folder)) fs::remove(folder);
  const auto resolved = [](const Path& given) { return fs::weakly_canonical(fs::absolute(given)); };
  const Path into = resolved(folder);
  const Path from = resolved(source);
  if (into == from || IsWithin(into, from) || IsWithin(from, into)) {
    throw Error(ErrorKind::Argument, folder.string() + " overlaps the source");
  }
  if (fs::exists(folder) && !fs::is_empty(folder) && !fs::exists(folder / "app")) {
    throw Error(ErrorKind::Argument, folder.string() + " would be replaced, but is no staged copy");
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
}

}  // namespace

StagedSource::StagedSource(const Path& source, const Path& into)
    : folder_(into.empty() ? MakeTemporaryFolder() : into), temporary_(into.empty()) {
  try {
    if (!temporary_) Replace(folder_, source);
    Stager(source, folder_, problems_).Run();
    hasEveryFile_ = problems_.empty();
    if (hasEveryFile_) problems_ = DrawSvgFiles(folder_);
  } catch (...) {
    if (temporary_) fs::remove_all(folder_);
    throw;
  }
}

StagedSource::~StagedSource() {
  if (!temporary_) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace Quarn::Content
