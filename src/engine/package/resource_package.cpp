/*
 * Runs a package through its states: a play mode is chosen, a manifest is taken into use, then
 * assets load through handles. Simulated mode sets only `simulated_`; the other two set `store_`
 * at first and `bundles_` once `UpdateManifest` has read a manifest. `Store` and `Bundles` turn a
 * step taken too early into an error. The public steps pass a private coroutine to `OutcomeOf`,
 * while a load reports through its handle.
 */
#include "engine/package/resource_package.h"

#include <new>
#include <utility>

#include "engine/package/bundle_source.h"
#include "engine/tasks/waits.h"

namespace Engine {
namespace {

// Inside `catch`: why a load failed. An asset that arrived whole and needs more memory than there
// is to read is wrong content, which fetching it again cannot mend.
Error LoadFailure() {
  // Rethrows the exception being handled to sort it by type. With none being handled, a bare
  // `throw` ends the process.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return {ErrorKind::Content, "there is not enough memory to read it"};
  } catch (...) {
    return CaughtError();
  }
}

}  // namespace

Task<PackageOutcome> ResourcePackage::InitializeSimulated(Path folder) {
  return OutcomeOf("Initialization", UseFolder(std::move(folder)));
}

Task<PackageOutcome> ResourcePackage::InitializeOffline() {
  return OutcomeOf("Initialization", UseStore(nullptr));
}

Task<PackageOutcome> ResourcePackage::InitializeHosted(
    std::shared_ptr<const RemoteAddresses> remote) {
  // Checked here because a null address means offline mode to `UseStore`. This is no coroutine, so
  // the error leaves from the call itself and not through the outcome.
  Require(remote, "the address of the package");
  return OutcomeOf("Initialization", UseStore(std::move(remote)));
}

Task<VersionOutcome> ResourcePackage::RequestVersion(bool appendTimeStamp, int timeoutSeconds) {
  std::string version;
  // `version` lives in this coroutine's frame, which lasts through the wait, so the pointer to it
  // stays good.
  PackageOutcome outcome = co_await OutcomeOf(
      "VersionRequest", ReadVersionInto(&version, appendTimeStamp, timeoutSeconds));
  co_return VersionOutcome{std::move(outcome), std::move(version)};
}

Task<PackageOutcome> ResourcePackage::UpdateManifest(std::string version, int timeoutSeconds) {
  return OutcomeOf("ManifestUpdate", UseManifest(std::move(version), timeoutSeconds));
}

Task<PackageOutcome> ResourcePackage::ClearCache(CacheCleaning what) {
  return OutcomeOf("CacheCleaning", RemoveUnused(what));
}

std::shared_ptr<BundleBatch> ResourcePackage::CreateDownloader(BatchLimits limits) const {
  return CreateBatch(BundleBatch::Kind::Download, limits);
}

std::shared_ptr<BundleBatch> ResourcePackage::CreateUnpacker(BatchLimits limits) const {
  return CreateBatch(BundleBatch::Kind::Unpack, limits);
}

std::shared_ptr<AssetHandle> ResourcePackage::Load(const std::string& address,
                                                   const AssetKind& kind) {
  // Only when the list would have to grow, so that a load does not cost a pass over all handles.
  if (handles_.size() == handles_.capacity()) {
    std::erase_if(handles_, [](const auto& handle) { return !handle->IsValid(); });
  }
  auto handle = handles_.emplace_back(std::make_shared<AssetHandle>());
  // Only the address of `kind` goes along, and it is read a frame later at the earliest, so the
  // object must outlive the load. The address string is copied.
  LoadInto(handle, address, &kind).Forget();
  return handle;
}

Task<> ResourcePackage::UnloadUnusedAssets() {
  co_await NextFrame();
  if (bundles_) bundles_->CloseUnusedBundles();
}

Task<> ResourcePackage::UnloadAllAssets() {
  // The handles are released within this call; only the closing of bundles waits for the next
  // frame.
  ReleaseHandles();
  return UnloadUnusedAssets();
}

Task<> ResourcePackage::Destroy() {
  co_await UnloadAllAssets();
  DestroyNow();
}

void ResourcePackage::DestroyNow() {
  ReleaseHandles();
  simulated_.reset();
  store_.reset();
  bundles_.reset();
}

Task<> ResourcePackage::UseFolder(Path folder) {
  // Initialising again first releases the handles and leaves the old mode, even if the folder then
  // turns out to be missing.
  DestroyNow();
  if (!std::filesystem::is_directory(folder)) {
    throw Error(ErrorKind::FileNotFound, "there is no folder " + folder.string());
  }
  simulated_ = std::make_shared<FolderSource>(std::move(folder));
  co_return;
}

Task<> ResourcePackage::UseStore(std::shared_ptr<const RemoteAddresses> remote) {
  DestroyNow();
  auto store = std::make_shared<PackageStore>(name_, std::move(remote));
  store->Prepare();
  // Set only after `Prepare` has returned, so that a throw from it leaves the package
  // uninitialised.
  store_ = std::move(store);
  co_return;
}

Task<> ResourcePackage::ReadVersionInto(std::string* version, bool appendTimeStamp,
                                        int timeoutSeconds) {
  *version =
      simulated_ ? "simulated" : co_await Store().ReadVersion(appendTimeStamp, timeoutSeconds);
}

Task<> ResourcePackage::UseManifest(std::string version, int timeoutSeconds) {
  if (simulated_) co_return;
  auto manifest = co_await Store().ReadManifest(version, timeoutSeconds);
  // Replaced only once the new manifest is read, so a failed update keeps the previous one in use.
  // The store is looked up again after the wait, since the package may have been destroyed
  // meanwhile.
  bundles_ = std::make_shared<BundleSource>(Store().shared_from_this(), std::move(manifest));
}

Task<> ResourcePackage::RemoveUnused(CacheCleaning what) {
  if (simulated_) co_return;
  // Both ways compare with the manifest in use, so outside simulated mode this fails before
  // `UpdateManifest` has succeeded.
  if (what == CacheCleaning::UnusedBundles) {
    Store().RemoveBundlesUnusedBy(Bundles().Manifest());
  } else {
    Store().RemoveManifestsOtherThan(Bundles().Manifest());
  }
}

std::shared_ptr<BundleBatch> ResourcePackage::CreateBatch(BundleBatch::Kind kind,
                                                          BatchLimits limits) const {
  std::vector<BundleInfo> missing;
  if (!simulated_) {
    const bool fromApp = kind == BundleBatch::Kind::Unpack;
    for (const BundleInfo& bundle : Bundles().Manifest().Bundles()) {
      // An uncached bundle goes to exactly one kind of batch: a shipped one gives true == true for
      // Unpack, but true == false for Download.
      if (!Store().IsCached(bundle) && Store().IsShipped(bundle) == fromApp) {
        missing.push_back(bundle);
      }
    }
  }
  // In simulated mode the list is empty and `store_` is null.
  return std::make_shared<BundleBatch>(kind, store_, missing, limits);
}

Task<> ResourcePackage::LoadInto(std::shared_ptr<AssetHandle> handle, std::string address,
                                 const AssetKind* kind) {
  co_await NextFrame();
  try {
    std::shared_ptr<AssetSource> source = simulated_;
    std::vector<std::shared_ptr<Bundle>> bundles;
    if (!source) {
      // This local reference keeps the source alive through the wait below, even if `DestroyNow`
      // drops the package's own.
      source = Bundles().shared_from_this();
      bundles = co_await Bundles().OpenBundlesFor(address);
    }
    // The handle may have been released during the wait. The result is then dropped, and the
    // opened bundles go with the local vector.
    if (!handle->IsValid()) co_return;
    handle->asset_ = source->Load(address, *kind);
    handle->bundles_ = std::move(bundles);
    // Set last, so that a throw from `Load` cannot leave a handle that claims success.
    handle->status_ = LoadStatus::Succeed;
  } catch (...) {
    if (!handle->IsValid()) co_return;
    const Error failure = LoadFailure();
    handle->error_ = failure.Message();
    handle->errorKind_ = failure.Kind();
    handle->status_ = LoadStatus::Failed;
  }
}

void ResourcePackage::ReleaseHandles() {
  // The list is emptied before the walk, so changes to `handles_` during a release cannot disturb
  // the loop.
  for (const auto& handle : std::exchange(handles_, {})) handle->Release();
}

PackageStore& ResourcePackage::Store() const {
  if (!store_) throw Error(ErrorKind::InvalidOperation, name_ + " is not initialised");
  return *store_;
}

BundleSource& ResourcePackage::Bundles() const {
  if (!bundles_) throw Error(ErrorKind::InvalidOperation, name_ + " has no manifest yet");
  return *bundles_;
}

}  // namespace Engine
