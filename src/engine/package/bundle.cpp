#include "engine/package/bundle.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"

namespace Engine {
namespace {

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;
using Source = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;

Source SourceOver(std::string_view bytes) {
  return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free};
}

// `name` is what an error calls the archive.
Archive OpenArchive(const Source& source, int flags, const std::string& name) {
  Archive archive(zip_open_from_source(source.get(), flags, nullptr), zip_discard);
  if (!archive) throw Error(ErrorKind::Content, "the bundle " + name + " is not a zip archive");
  zip_source_keep(source.get());  // the archive has taken a share of it
  return archive;
}

[[noreturn]] void ThrowZipError(const std::string& action, zip_t* archive) {
  throw Error(ErrorKind::Content, "cannot " + action + ": " + zip_strerror(archive));
}

// Zip stores local times, so this is the same date in the archive whatever the time zone.
std::time_t FixedDate() {
  std::tm date{.tm_hour = 12, .tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
  return std::mktime(&date);
}

void AddFile(zip_t* archive, const std::string& path, std::string_view bytes) {
  const Source content = SourceOver(bytes);
  const zip_int64_t index = zip_file_add(archive, path.c_str(), content.get(), ZIP_FL_ENC_UTF_8);
  if (index < 0) ThrowZipError("pack " + path, archive);
  zip_source_keep(content.get());
  zip_file_set_mtime(archive, index, FixedDate(), 0);
}

// Reads blocks until the end, or until `limit` bytes, so that what is held grows with what arrives.
template <class ReadBlock>
std::string ReadAll(const std::string& what, ReadBlock read,
                    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  std::string bytes;
  std::array<char, 65'536> block;
  while (bytes.size() < limit) {
    const zip_int64_t count = read(block.data(), std::min(block.size(), limit - bytes.size()));
    if (count < 0) throw Error(ErrorKind::Content, "cannot read " + what);
    if (count == 0) break;
    bytes.append(block.data(), count);
  }
  return bytes;
}

}  // namespace

std::string Bundle::Pack(const std::map<std::string, std::string>& files) {
  const Source packed = SourceOver({});
  Archive archive = OpenArchive(packed, ZIP_TRUNCATE, "being packed");
  for (const auto& [path, bytes] : files) AddFile(archive.get(), path, bytes);
  if (zip_close(archive.get()) != 0) ThrowZipError("pack a bundle", archive.get());
  std::ignore = archive.release();  // closing has freed it

  zip_source_open(packed.get());
  const ScopeGuard closer([&] { zip_source_close(packed.get()); });
  return ReadAll("the packed bundle", [&](char* block, std::size_t size) {
    return zip_source_read(packed.get(), block, size);
  });
}

Bundle::Bundle(std::string name, std::string bytes)
    : name_(std::move(name)),
      bytes_(std::move(bytes)),
      archive_(OpenArchive(SourceOver(bytes_), ZIP_RDONLY, name_)) {}

std::string Bundle::Read(const std::string& path) const {
  const auto refuse = [&](const std::string& reason) {
    return Error(ErrorKind::Content,
                 "cannot read " + path + " in the bundle " + name_ + ": " + reason);
  };
  zip_stat_t stat;
  if (zip_stat(archive_.get(), path.c_str(), 0, &stat) != 0) {
    throw refuse(zip_strerror(archive_.get()));
  }
  if (std::cmp_greater(stat.size, kLargestFile)) {
    throw refuse(Format("it is {0} bytes, and a file in a bundle may have at most {1}", stat.size,
                        kLargestFile));
  }
  zip_file_t* file = zip_fopen_index(archive_.get(), stat.index, 0);
  if (!file) throw refuse(zip_strerror(archive_.get()));
  const ScopeGuard closer([file] { zip_fclose(file); });

  // One byte more than the directory gives shows a stream that goes on past it.
  std::string bytes = ReadAll(
      path + " in the bundle " + name_,
      [&](char* block, std::size_t size) {
        const zip_int64_t count = zip_fread(file, block, size);
        if (count < 0) throw refuse(zip_file_strerror(file));
        return count;
      },
      stat.size + 1);
  const std::size_t filled = bytes.size();
  if (filled != stat.size) {
    throw refuse(Format("it {0} the {1} bytes that the bundle's directory gives",
                        filled > stat.size ? "inflates past" : "ends before", stat.size));
  }
  return bytes;
}

}  // namespace Engine
