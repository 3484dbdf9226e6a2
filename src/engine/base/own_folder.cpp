/*
 * Reaches, reads, writes and removes entries below a root by descriptor, resolving a path one name
 * at a time so that no link below the root is followed. `Walk` checks and opens each level for
 * `Make` and `Find`; the object it returns owns the last level's descriptor, and the methods hand
 * that descriptor with a bare name to the `*at` calls. Reading and opening for writing look at the
 * name first and then check the opened descriptor again, since the entry may change in between.
 * The free functions at the end split a whole path into its folder and its last name.
 */
#include "engine/base/own_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/draft_file.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"

namespace Engine {
namespace {

using Kind = OwnFolder::Entry::Kind;

// Takes the reason from `errno`, which is why `OpenForWriting` sets that by hand before it calls
// this.
[[noreturn]] void ThrowIo(std::string_view doing, const Path& path) {
  throw IoError(doing, path, errno);
}

Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return Kind::File;
  if (S_ISDIR(mode)) return Kind::Folder;
  // Comes up only because `Look` takes the status without following links.
  if (S_ISLNK(mode)) return Kind::Link;
  return Kind::Other;
}

std::string_view Called(Kind kind) {
  switch (kind) {
    case Kind::File:
      return "a file";
    case Kind::Folder:
      return "a folder";
    case Kind::Link:
      return "a link";
    default:
      return "neither a file nor a folder";
  }
}

/// A folder as the file system knows it, whatever its name.
struct Identity {
  // An inode number is unique only within its device, so both are compared.
  dev_t device = 0;
  ino_t inode = 0;

  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(int folder, const Path& where) {
  struct stat status{};
  if (fstat(folder, &status) != 0) ThrowIo("look at", where);
  return {status.st_dev, status.st_ino};
}

/// The descriptor of the folder at `name`, or -1. A folder that we may not enter is still ours: its
/// permissions come back.
int OpenFolderAt(int folder, const char* name) {
  struct stat status{};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
      (status.st_mode & S_IRWXU) != S_IRWXU) {
    // Emptying a folder takes read, write and search permission. The owner's bits are added and
    // the rest kept: 0500 becomes 0700, and 0055 becomes 0755. The result is not checked here; a
    // folder that still cannot be read fails in the `openat` below.
    fchmodat(folder, name, (status.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
  }
  // The flags repeat the check on the entry that is really opened: a link or a file put there
  // after the status was taken makes the open fail.
  return openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// An open descriptor, closed with it.
class OpenDescriptor {
 public:
  explicit OpenDescriptor(int descriptor) : descriptor_(descriptor) {}
  OpenDescriptor(OpenDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  OpenDescriptor& operator=(OpenDescriptor&& other) noexcept {
    // The old descriptor moves into the temporary and is closed with it. In `level =
    // OpenDescriptor(OpenFolderAt(level.Get(), ...))` the old level therefore stays open until the
    // new one has been opened relative to it.
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~OpenDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

/// Removes from `folder` what is not a folder and the folders that are empty; the name of one
/// that is not, if one is left. The listing is read into a buffer of its own on the stack, so that
/// a level costs no memory that outlives it.
std::optional<std::string> ClearLevel(int folder, const Path& removed) {
  if (lseek(folder, 0, SEEK_SET) != 0) ThrowIo("remove", removed);
  // The records are read in place through a `dirent64` pointer, so the buffer needs that type's
  // alignment.
  alignas(dirent64) std::array<char, 16'384> listing;
  while (true) {
    const ssize_t read = getdents64(folder, listing.data(), listing.size());
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) ThrowIo("remove", removed);
    if (read == 0) return std::nullopt;
    // An entry removed while the listing is read does not hide one that is still there.
    for (ssize_t at = 0; at < read;) {
      const auto* found = reinterpret_cast<const dirent64*>(listing.data() + at);
      // Records differ in length, so each gives the step to the next. The step comes before the
      // `continue`s below, which would otherwise meet the same record again.
      at += found->d_reclen;
      const char* name = found->d_name;
      if (std::string_view(name) == "." || std::string_view(name) == "..") continue;
      bool isFolder = found->d_type == DT_DIR;
      // Some file systems do not report the type in the listing; then the entry itself is asked.
      if (found->d_type == DT_UNKNOWN) {
        struct stat status{};
        if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
          if (errno == ENOENT) continue;
          ThrowIo("remove", removed);
        }
        isFolder = S_ISDIR(status.st_mode);
      }
      // A folder is tried at once and goes if it is empty. An entry that has vanished meanwhile
      // counts as removed.
      if (unlinkat(folder, name, isFolder ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT) continue;
      // File systems differ in which of the two codes they give for a folder that still holds
      // something. The name is copied into the result, as the buffer ends with this call.
      if (isFolder && (errno == ENOTEMPTY || errno == EEXIST)) return name;
      ThrowIo("remove", removed);
    }
  }
}

/// The names of the levels from `root` down to `folder`, which must lie below it.
std::vector<std::string> LevelsBelow(const Path& root, const Path& folder) {
  // Works on the text of the paths alone. With the root "/data", "/data/a/./b" gives the levels
  // "a" and "b", while "/data/x/../../etc" becomes "../etc" and is refused.
  const Path below = folder.lexically_normal().lexically_relative(root.lexically_normal());
  std::vector<std::string> levels;
  for (const Path& level : below) {
    if (level == "..") {
      throw Error(ErrorKind::Argument, folder.string() + " does not lie in " + root.string());
    }
    if (level != "." && !level.empty()) levels.push_back(level);
  }
  // An absolute path against a relative one gives an empty result, which the loop passes over in
  // silence. The root itself gives "." instead, and so no levels.
  if (below.empty()) {
    throw Error(ErrorKind::Argument, folder.string() + " does not lie in " + root.string());
  }
  return levels;
}

}  // namespace

OwnFolder OwnFolder::Given(const Path& folder) {
  // Without `O_NOFOLLOW`, unlike the levels below: the given folder may itself be reached through
  // a link.
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) ThrowIo("open the folder", folder);
  return {descriptor, folder};
}

OwnFolder OwnFolder::Make(const Path& root, const Path& folder) {
  // `Walk` answers nothing only where `make` is false, so there is always a value here.
  return *Walk(root, folder, true);
}

std::optional<OwnFolder> OwnFolder::Find(const Path& root, const Path& folder) {
  return Walk(root, folder, false);
}

std::optional<OwnFolder> OwnFolder::Walk(const Path& root, const Path& folder, bool make) {
  // Comes first, so that a path outside the root throws before anything is made or removed.
  const std::vector<std::string> levels = LevelsBelow(root, folder);
  std::error_code absent;
  if (!std::filesystem::exists(root, absent)) {
    // The root is the host's to name and ours to make on first use; one that cannot be made shows
    // as one that cannot be opened.
    if (!make) return std::nullopt;
    std::filesystem::create_directories(root, absent);
  }
  OwnFolder reached = Given(root);
  for (const std::string& level : levels) {
    std::optional<Entry> entry = reached.Look(level);
    if (entry && entry->kind != Kind::Folder) {
      if (!make) return std::nullopt;
      reached.RemoveDamaged(*entry, Format("is {0} in the place of a folder", Called(entry->kind)));
      // From here on the level is simply missing and is made like any other.
      entry.reset();
    }
    if (!entry) {
      if (!make) return std::nullopt;
      // `EEXIST` means that something came to stand there since the look. `Enter` then opens it if
      // it is a folder and throws if it is not.
      if (mkdirat(reached.descriptor_, level.c_str(), 0777) != 0 && errno != EEXIST) {
        ThrowIo("create the folder", reached.where_ / level);
      }
    }
    // `Enter` opens the next level relative to this one; the assignment then swaps, and the
    // temporary closes the level left behind. However long the path, at most two levels are open
    // at once.
    reached = reached.Enter(level);
  }
  return reached;
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), where_(std::move(other.where_)) {}

OwnFolder& OwnFolder::operator=(OwnFolder&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(where_, other.where_);
  return *this;
}

OwnFolder::~OwnFolder() {
  // The descriptor is -1 once the object has been moved from.
  if (descriptor_ >= 0) close(descriptor_);
}

std::optional<OwnFolder::Entry> OwnFolder::Look(const std::string& name) const {
  struct stat status{};
  if (fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowIo("look at", where_ / name);
  }
  // Summed in nanoseconds, then cut to the clock's own step where that is coarser.
  const auto written = std::chrono::seconds(status.st_mtim.tv_sec) +
                       std::chrono::nanoseconds(status.st_mtim.tv_nsec);
  return Entry{.name = name,
               .kind = KindOf(status.st_mode),
               .size = status.st_size,
               .written = std::chrono::system_clock::time_point(
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(written))};
}

std::vector<OwnFolder::Entry> OwnFolder::Entries() const {
  // Opened anew instead of duplicated: a duplicate would share its read position with
  // `descriptor_`, and a second listing would start where the first one stopped.
  const int listed = openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) ThrowIo("list", where_);
  DIR* listing = fdopendir(listed);
  if (listing == nullptr) {
    close(listed);
    ThrowIo("list", where_);
  }
  // The stream has taken over `listed`, so `closedir` closes that too.
  const ScopeGuard closer([listing] { closedir(listing); });

  std::vector<Entry> entries;
  while (const dirent* found = readdir(listing)) {
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    // An entry that vanished after it was listed is left out.
    if (std::optional<Entry> entry = Look(name)) entries.push_back(std::move(*entry));
  }
  // The file system lists in no particular order; sorting makes the result repeatable.
  std::ranges::sort(entries, {}, &Entry::name);
  return entries;
}

OwnFolder OwnFolder::Enter(const std::string& name) const {
  const int descriptor = OpenFolderAt(descriptor_, name.c_str());
  if (descriptor < 0) ThrowIo("open the folder", where_ / name);
  return {descriptor, where_ / name};
}

void OwnFolder::Remove(const std::string& name) const {
  const std::optional<Entry> entry = Look(name);
  if (!entry) return;
  // A link to a folder has the kind `Link`, so it goes to the plain `unlinkat` and its target
  // stays.
  if (entry->kind == Kind::Folder) {
    RemoveFolder(name);
  } else if (unlinkat(descriptor_, name.c_str(), 0) != 0 && errno != ENOENT) {
    ThrowIo("remove", where_ / name);
  }
}

// Level by level and without recursion, however deep the tree: only the level that it is in is
// open, and of the levels above it only their identity is kept, to check the way back up. Every
// error names the folder that was to go.
void OwnFolder::RemoveFolder(const std::string& name) const {
  const Path removed = where_ / name;
  OpenDescriptor level(OpenFolderAt(descriptor_, name.c_str()));
  if (level.Get() < 0) ThrowIo("remove", removed);
  std::vector<Identity> above;
  // Take a folder "a" that holds "b" with a file in it. Clearing "a" answers "b", so the identity
  // of "a" is kept and "b" is opened. Clearing "b" removes the file and answers nothing, ".."
  // leads back to "a", and its next clearing removes the empty "b". With nothing left above, the
  // loop ends.
  while (true) {
    if (const std::optional<std::string> deeper = ClearLevel(level.Get(), removed)) {
      // Has to be taken now, as the assignment below closes this level.
      above.push_back(IdentityOf(level.Get(), removed));
      level = OpenDescriptor(OpenFolderAt(level.Get(), deeper->c_str()));
      if (level.Get() < 0) ThrowIo("remove", removed);
      continue;
    }
    if (above.empty()) break;
    // Emptied, so that the next clearing of the level above removes it.
    level = OpenDescriptor(openat(level.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (level.Get() < 0) ThrowIo("remove", removed);
    // If the level was moved elsewhere while it was being cleared, ".." leads to a foreign folder.
    // Going on there would delete what does not belong to the tree.
    if (IdentityOf(level.Get(), removed) != above.back()) {
      throw Error(ErrorKind::Io,
                  Format("cannot remove {0}: a folder in it was moved away", removed.string()));
    }
    above.pop_back();
  }
  // The topmost folder is empty by now but cannot be removed from within, so it goes by its name
  // in this folder.
  if (unlinkat(descriptor_, name.c_str(), AT_REMOVEDIR) != 0) ThrowIo("remove", removed);
}

void OwnFolder::RemoveDamaged(const Entry& entry, std::string_view what) const {
  // The warning comes first, so that it is given even when the removal throws.
  Console::Warning(Format("{0} {1} and is removed", (where_ / entry.name).string(), what));
  Remove(entry.name);
}

void OwnFolder::ClearForFile(const std::string& name) const {
  const std::optional<Entry> entry = Look(name);
  if (entry && entry->kind != Kind::File) {
    RemoveDamaged(*entry, Format("is {0} in the place of a file", Called(entry->kind)));
  }
}

std::optional<std::string> OwnFolder::Read(const std::string& name, std::int64_t largest) const {
  const std::optional<Entry> entry = Look(name);
  if (!entry) return std::nullopt;
  const auto tooLarge = [&](std::int64_t size) {
    return Format("has {0} bytes, more than the {1} that it may hold", size, largest);
  };
  if (entry->kind != Kind::File) {
    RemoveDamaged(*entry, Format("is {0} in the place of a file", Called(entry->kind)));
    return std::nullopt;
  }
  // Spares opening a file already known to be too large. One of exactly `largest` bytes passes.
  if (entry->size > largest) {
    RemoveDamaged(*entry, tooLarge(entry->size));
    return std::nullopt;
  }

  // Without blocking and without following, in case it changed since the look.
  const int file =
      openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) return std::nullopt;
    // `ELOOP` is what `O_NOFOLLOW` gives for a link.
    if (errno != ELOOP) ThrowIo("read", where_ / name);
    RemoveDamaged(*entry, "has become a link");
    return std::nullopt;
  }
  const ScopeGuard closer([file] { close(file); });
  struct stat status{};
  // Asks the opened file and not the name, so the answer holds for what is read below.
  if (fstat(file, &status) != 0) ThrowIo("read", where_ / name);
  if (!S_ISREG(status.st_mode)) {
    RemoveDamaged(*entry, "is not a regular file");
    return std::nullopt;
  }

  std::string bytes;
  std::array<char, 65'536> block;
  while (const ssize_t count = read(file, block.data(), block.size())) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowIo("read", where_ / name);
    bytes.append(block.data(), count);
    // The file may have grown since the look. Checking after each block keeps at most one block
    // beyond the limit in memory: with a limit of 100,000, a first full block of 65,536 passes and
    // a second makes 131,072, which is refused.
    if (std::ssize(bytes) > largest) {
      RemoveDamaged(*entry, tooLarge(std::ssize(bytes)));
      return std::nullopt;
    }
  }
  return bytes;
}

int OwnFolder::OpenForWriting(const std::string& name, int flags) const {
  // A link or a folder left in place would make the open below fail.
  ClearForFile(name);
  // Not blocking on a FIFO that came meanwhile: its open fails, or it is refused below.
  const int file = openat(descriptor_, name.c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0644);
  if (file < 0) ThrowIo("write", where_ / name);
  struct stat status{};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    // Set by hand, since after a successful `fstat` there is no error code that tells of the wrong
    // kind.
    errno = EINVAL;
    ThrowIo("write", where_ / name);
  }
  // Only the open had to be non-blocking; the caller gets an ordinary blocking descriptor.
  fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
  return file;
}

void OwnFolder::Rename(const std::string& from, const std::string& to) const {
  // Both names are resolved in the same open folder, so the rename holds even if the folder's own
  // path has changed.
  if (renameat(descriptor_, from.c_str(), descriptor_, to.c_str()) != 0) {
    ThrowIo("write", where_ / to);
  }
}

std::optional<std::string> ReadOwnFile(const Path& root, const Path& file, std::int64_t largest) {
  const std::optional<OwnFolder> folder = OwnFolder::Find(root, file.parent_path());
  // A missing folder answers the same as a missing file.
  return folder ? folder->Read(file.filename(), largest) : std::nullopt;
}

void WriteOwnFile(const Path& root, const Path& file, std::string_view bytes) {
  DraftFile draft(root, file);
  draft.Write(bytes);
  draft.Sync();
  draft.Commit();
}

void RemoveOwn(const Path& root, const Path& path) {
  // With `Find` and not `Make`, a path whose folders are missing counts as removed already, and no
  // level is made on the way.
  if (const std::optional<OwnFolder> folder = OwnFolder::Find(root, path.parent_path())) {
    folder->Remove(path.filename());
  }
}

}  // namespace Engine
