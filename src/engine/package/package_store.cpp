#include "engine/package/package_store.h"

#include <set>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/draft_file.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/host/host.h"
#include "engine/host/time.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int kRetriesOnDemand = 3;

bool HasSize(const Path& file, std::int64_t size) {
  std::error_code absent;
  return std::cmp_equal(fs::file_size(file, absent), size);
}

std::shared_ptr<Bundle> ReadBundle(const Path& file, const BundleInfo& bundle) {
  std::string bytes = ReadFile(file);
  bundle.Verify(std::ssize(bytes), Digest::Of(Digest::Kind::Sha256, bytes));
  return std::make_shared<Bundle>(bundle.name, std::move(bytes));
}

// An entry of the cache that is of the wrong kind is as damaged as one with the wrong bytes: it
// goes, with a warning, so that the right one can take its place.

void RemoveDamaged(const Path& entry, std::string_view what) {
  Console::Warning(Format("{0} {1} and is removed", entry.string(), what));
  fs::remove_all(entry);
}

void MakeFolder(const Path& folder) {
  std::error_code absent;
  const fs::file_status status = fs::status(folder, absent);
  if (fs::exists(status) && !fs::is_directory(status)) RemoveDamaged(folder, "is not a folder");
  fs::create_directories(folder);
}

/// Clears the places of the file and of its draft.
void ClearForFile(const Path& file) {
  for (const Path& place : {file, DraftFile::DraftOf(file)}) {
    std::error_code absent;
    if (fs::is_directory(fs::status(place, absent))) RemoveDamaged(place, "is a folder");
  }
}

/// What `read` makes of the file; null when it is absent or, after a warning, damaged.
template <class Read>
auto ReadIfSound(const Path& file, Read read) -> decltype(read(file)) {
  std::error_code ignored;
  if (!fs::exists(file, ignored)) return nullptr;
  try {
    return read(file);
  } catch (const Error& error) {
    Console::Warning(Format("{0} is damaged and is not used: {1}", file.string(), error.Message()));
    return nullptr;
  }
}

void RemoveAllBut(const Path& folder, const std::set<std::string>& kept) {
  if (!fs::exists(folder)) return;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    if (!kept.contains(file.path().filename())) fs::remove_all(file);
  }
}

}  // namespace

PackageStore::PackageStore(std::string package, std::shared_ptr<const RemoteAddresses> remote)
    : package_(std::move(package)),
      remote_(std::move(remote)),
      cache_(TheHost().dataFolder / "packages" / package_) {}

void PackageStore::Prepare() const {
  if (remote_) {
    for (const Path& folder : {cache_, BundleCache(), ManifestCache()}) MakeFolder(folder);
  } else if (!fs::exists(ShippedFile(PackageManifest::VersionFileName(package_)))) {
    throw Error(ErrorKind::FileNotFound, "the package " + package_ + " did not ship with the app");
  }
}

Task<std::string> PackageStore::ReadVersion(bool appendTimeStamp, int timeoutSeconds) {
  const std::string fileName = PackageManifest::VersionFileName(package_);
  const std::string query =
      appendTimeStamp ? Format("?{0}", Time::Wall().time_since_epoch().count()) : "";
  const std::string version = Trim(remote_ ? co_await Fetch(fileName, query, timeoutSeconds,
                                                            PackageManifest::kLargestVersionText)
                                           : ReadFile(ShippedFile(fileName)));
  // An error page must fail here, where a retry asks again, and not pass for a version.
  PackageManifest::FileName(package_, version);
  co_return version;
}

Task<std::shared_ptr<const PackageManifest>> PackageStore::ReadManifest(std::string version,
                                                                        int timeoutSeconds) {
  const std::string fileName = PackageManifest::FileName(package_, version);
  const auto read = [&](const Path& file) {
    return std::make_shared<const PackageManifest>(ReadFile(file), version);
  };
  if (!remote_) co_return read(ShippedFile(fileName));
  ClearForFile(ManifestCache() / fileName);
  if (auto cached = ReadIfSound(ManifestCache() / fileName, read)) co_return cached;

  const std::string text =
      co_await Fetch(fileName, "", timeoutSeconds, PackageManifest::kLargestText);
  auto manifest = std::make_shared<const PackageManifest>(text, version);
  WriteFile(ManifestCache() / fileName, text);
  co_return manifest;
}

Task<std::shared_ptr<Bundle>> PackageStore::OpenBundle(BundleInfo bundle) {
  const auto read = [&](const Path& file) { return ReadBundle(file, bundle); };
  const Path shipped = ShippedFile(bundle.FileName());
  const Path cached = BundleCache() / bundle.FileName();
  if (!remote_) co_return read(shipped);

  ClearForFile(cached);
  if (auto opened = ReadIfSound(cached, read)) co_return opened;
  std::error_code ignored;
  fs::remove(cached, ignored);
  if (auto opened = ReadIfSound(shipped, read)) co_return opened;
  co_await Download(NewWriter(bundle), kRetriesOnDemand);
  co_return read(cached);
}

bool PackageStore::IsCached(const BundleInfo& bundle) const {
  return HasSize(BundleCache() / bundle.FileName(), bundle.size);
}

bool PackageStore::IsShipped(const BundleInfo& bundle) const {
  return HasSize(ShippedFile(bundle.FileName()), bundle.size);
}

std::shared_ptr<BundleWriter> PackageStore::NewWriter(const BundleInfo& bundle) const {
  ClearForFile(BundleCache() / bundle.FileName());
  return std::make_shared<BundleWriter>(bundle, BundleCache() / bundle.FileName());
}

Task<> PackageStore::Download(std::shared_ptr<BundleWriter> writer, int retries,
                              std::shared_ptr<const HttpLane> lane, CancellationToken token) {
  const RemoteAddresses& remote = Require(remote_, "the address of the package");
  const std::string fileName = writer->Info().FileName();
  HttpRequest request{.url = remote.GetRemoteMainURL(fileName), .sink = writer, .lane = lane};
  for (int retry = 0; retry < retries; ++retry) {
    request.retryUrls.push_back(retry % 2 == 0 ? remote.GetRemoteFallbackURL(fileName)
                                               : request.url);
  }
  const HttpResponse response = co_await Http::Get(std::move(request), token);
  if (!response.Succeeded()) {
    throw Error(ErrorKind::WebRequest, Format("cannot download the bundle {0} [{1}]: {2}",
                                              writer->Info().name, response.url, response.error));
  }
}

void PackageStore::Unpack(BundleWriter& writer) const {
  writer.Begin();
  writer.Write(ReadFile(ShippedFile(writer.Info().FileName())));
  writer.Finish();
}

void PackageStore::RemoveBundlesUnusedBy(const PackageManifest& manifest) const {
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

Task<std::string> PackageStore::Fetch(std::string fileName, std::string query, int timeoutSeconds,
                                      std::size_t largest) {
  HttpResponse response = co_await Http::Get({.url = remote_->GetRemoteMainURL(fileName) + query,
                                              .timeoutSeconds = timeoutSeconds,
                                              .largestBody = largest});
  response.EnsureSuccess();
  co_return std::move(response.body);
}

}  // namespace Engine
