/*
 * Finds the files of a package in the cache, among those shipped with the app, or at the remote.
 * Manifests and bundles are checked against their version or digest wherever they come from, and a
 * damaged cached file is removed so that a sound one can take its place. Without a remote, reading
 * goes straight to the shipped files and the cache is not consulted.
 */
#include "engine/package/package_store.h"

#include <set>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/base/own_folder.h"
#include "engine/base/text.h"
#include "engine/host/host.h"
#include "engine/host/time.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The retries of a bundle that is fetched because it is being opened: up to four requests in all.
constexpr int kRetriesOnDemand = 3;

bool HasSize(const Path& file, std::int64_t size) {
  std::error_code absent;
  // For an absent file file_size gives the largest unsigned value. cmp_equal compares by value,
  // without conversion, so that cannot match a size of -1 or any other.
  return std::cmp_equal(fs::file_size(file, absent), size);
}

std::shared_ptr<Bundle> ReadBundle(std::string bytes, const BundleInfo& bundle) {
  // The digest is checked before the bytes are treated as an archive.
  bundle.Verify(std::ssize(bytes), Digest::Of(Digest::Kind::Sha256, bytes));
  return std::make_shared<Bundle>(bundle.name, std::move(bytes));
}

/// What `read` makes of the bytes of a cached file; null when it is absent or, after a warning,
/// damaged, in which case it is removed. A file of the wrong kind or size is removed unread.
template <class Read>
auto ReadIfSound(const Path& file, std::int64_t largest, Read read) -> decltype(read("")) {
  const Path& root = TheHost().dataFolder;
  std::optional<std::string> bytes = ReadOwnFile(root, file, largest);
  if (!bytes) return nullptr;
  try {
    return read(std::move(*bytes));
  } catch (const Error& error) {
    Console::Warning(Format("{0} is damaged and is removed: {1}", file.string(), error.Message()));
    // Left in place, it would fail again at each reading.
    RemoveOwn(root, file);
    return nullptr;
  }
}

void RemoveAllBut(const Path& folder, const std::set<std::string>& kept) {
  const std::optional<OwnFolder> found = OwnFolder::Find(TheHost().dataFolder, folder);
  // Without the folder there is nothing to remove.
  if (!found) return;
  for (const OwnFolder::Entry& entry : found->Entries()) {
    if (!kept.contains(entry.name)) found->Remove(entry.name);
  }
}

}  // namespace

PackageStore::PackageStore(std::string package, std::shared_ptr<const RemoteAddresses> remote)
    : package_(std::move(package)),
      remote_(std::move(remote)),
      cache_(TheHost().dataFolder / "packages" / package_) {}

void PackageStore::Prepare() const {
  if (remote_) {
    for (const Path& folder : {BundleCache(), ManifestCache()}) {
      OwnFolder::Make(TheHost().dataFolder, folder);
    }
  } else if (!fs::exists(ShippedFile(PackageManifest::VersionFileName(package_)))) {
    throw Error(ErrorKind::FileNotFound, "the package " + package_ + " did not ship with the app");
  }
}

Task<std::string> PackageStore::ReadVersion(bool appendTimeStamp, int timeoutSeconds) {
  const std::string fileName = PackageManifest::VersionFileName(package_);
  // The changing query makes each address a new one, so that a cache on the way does not answer
  // with an old version.
  const std::string query =
      appendTimeStamp ? Format("?{0}", Time::Wall().time_since_epoch().count()) : "";
  // Trimmed first, because a line break at the end of the file would fail the check of the form
  // below.
  const std::string version = Trim(remote_ ? co_await Fetch(fileName, query, timeoutSeconds,
                                                            PackageManifest::kLargestVersionText)
                                           : ReadFile(ShippedFile(fileName)));
  // An error page must fail here, where a retry asks again, and not pass for a version.
  PackageManifest::FileName(package_, version);
  co_return version;
}

Task<std::shared_ptr<const PackageManifest>> PackageStore::ReadManifest(std::string version,
                                                                        int timeoutSeconds) {
  // This throws for a malformed version before any path or address is made from it.
  const std::string fileName = PackageManifest::FileName(package_, version);
  const auto read = [&](std::string text) {
    return std::make_shared<const PackageManifest>(std::move(text), version);
  };
  if (!remote_) co_return read(ReadFile(ShippedFile(fileName)));
  const Path cached = ManifestCache() / fileName;
  if (auto manifest = ReadIfSound(cached, PackageManifest::kLargestText, read)) co_return manifest;

  const std::string text = co_await Fetch(fileName, "", timeoutSeconds,
                                          static_cast<std::size_t>(PackageManifest::kLargestText));
  // The constructor throws unless the text hashes to the version, so it must come before the
  // write: a wrong answer does not reach the cache.
  auto manifest = std::make_shared<const PackageManifest>(text, version);
  WriteOwnFile(TheHost().dataFolder, cached, text);
  co_return manifest;
}

// The bundle is taken by value because the coroutine uses it after it has been suspended, when a
// caller's object might be gone.
Task<std::shared_ptr<Bundle>> PackageStore::OpenBundle(BundleInfo bundle) {
  const auto read = [&](std::string bytes) { return ReadBundle(std::move(bytes), bundle); };
  const Path shipped = ShippedFile(bundle.FileName());
  const Path cached = BundleCache() / bundle.FileName();
  if (!remote_) co_return read(ReadFile(shipped));

  // The expected size is also the limit for reading.
  if (auto opened = ReadIfSound(cached, bundle.size, read)) co_return opened;
  if (fs::exists(shipped)) {
    try {
      co_return read(ReadFile(shipped));
    } catch (const Error& error) {
      // A damaged shipped file is left where it is, and the remote is asked instead. That happens
      // after the handler, since a catch block cannot contain co_await.
      Console::Warning(
          Format("{0} is damaged and is not used: {1}", shipped.string(), error.Message()));
    }
  }
  co_await Download(NewWriter(bundle), kRetriesOnDemand);
  // The writer has verified the stream, but what is opened is read back from the file and verified
  // once more.
  co_return read(Require(ReadOwnFile(TheHost().dataFolder, cached, bundle.size), "the bundle"));
}

bool PackageStore::IsCached(const BundleInfo& bundle) const {
  const std::optional<OwnFolder> folder = OwnFolder::Find(TheHost().dataFolder, BundleCache());
  const auto entry = folder ? folder->Look(bundle.FileName()) : std::nullopt;
  return entry && entry->kind == OwnFolder::Entry::Kind::File && entry->size == bundle.size;
}

bool PackageStore::IsShipped(const BundleInfo& bundle) const {
  return HasSize(ShippedFile(bundle.FileName()), bundle.size);
}

// The file is named by its digest, so versions that contain the same bundle share one cached copy.
std::shared_ptr<BundleWriter> PackageStore::NewWriter(const BundleInfo& bundle) const {
  return std::make_shared<BundleWriter>(bundle, BundleCache() / bundle.FileName());
}

Task<> PackageStore::Download(std::shared_ptr<BundleWriter> writer, int retries,
                              std::shared_ptr<const HttpLane> lane, CancellationToken token) {
  // A store without a remote cannot download.
  const RemoteAddresses& remote = Require(remote_, "the address of the package");
  const std::string fileName = writer->Info().FileName();
  HttpRequest request{.url = remote.GetRemoteMainURL(fileName), .sink = writer, .lane = lane};
  // With 3 retries the requests go to the main address, then fallback, main, fallback.
  for (int retry = 0; retry < retries; ++retry) {
    request.retryUrls.push_back(retry % 2 == 0 ? remote.GetRemoteFallbackURL(fileName)
                                               : request.url);
  }
  const HttpResponse response = co_await Http::Get(std::move(request), token);
  if (!response.Succeeded()) {
    // The error keeps the kind that the response reported, and names the address that it came
    // from.
    throw Error(response.errorKind, Format("cannot download the bundle {0} [{1}]: {2}",
                                           writer->Info().name, response.url, response.error));
  }
}

// The same steps as for a download, so a damaged shipped file fails in Finish and is not
// committed. The whole file is in memory while it is written.
void PackageStore::Unpack(BundleWriter& writer) const {
  writer.Begin();
  writer.Write(ReadFile(ShippedFile(writer.Info().FileName())));
  writer.Finish();
}

void PackageStore::RemoveBundlesUnusedBy(const PackageManifest& manifest) const {
  // Compared by file name, which is the digest: a bundle that was renamed but has the same content
  // is kept.
  std::set<std::string> used;
  for (const BundleInfo& bundle : manifest.Bundles()) used.insert(bundle.FileName());
  RemoveAllBut(BundleCache(), used);
}

void PackageStore::RemoveManifestsOtherThan(const PackageManifest& manifest) const {
  RemoveAllBut(ManifestCache(), {PackageManifest::FileName(package_, manifest.Version())});
}

Path PackageStore::ShippedFile(const std::string& fileName) const {
  return TheHost().StreamingAssetsFolder() / package_ / fileName;
}

// Asks the main address alone, with no retries of its own. `largest` bounds the body, since it is
// collected in memory and not streamed to a sink.
Task<std::string> PackageStore::Fetch(std::string fileName, std::string query, int timeoutSeconds,
                                      std::size_t largest) {
  HttpResponse response = co_await Http::Get({.url = remote_->GetRemoteMainURL(fileName) + query,
                                              .timeoutSeconds = timeoutSeconds,
                                              .largestBody = largest});
  response.EnsureSuccess();
  co_return std::move(response.body);
}

}  // namespace Engine
