/*
 * Keeps the open bundles of one manifest, keyed by the address of their entry in it, which stays
 * valid because the manifest is held here. OpenBundlesFor must have opened an asset's bundles
 * before ReadBytes can serve it.
 */
#include "engine/package/bundle_source.h"

#include <utility>

#include "engine/base/scope_guard.h"
#include "engine/tasks/waits.h"

namespace Engine {

BundleSource::BundleSource(std::shared_ptr<PackageStore> store,
                           std::shared_ptr<const PackageManifest> manifest)
    : store_(std::move(store)), manifest_(std::move(manifest)) {}

bool BundleSource::Contains(const std::string& path) const { return manifest_->BundleOf(path); }

Task<std::vector<std::shared_ptr<Bundle>>> BundleSource::OpenBundlesFor(std::string address) {
  const BundleInfo& own = *manifest_->BundleOf(PathOf(address.substr(0, address.find('#'))));
  std::vector<Task<std::shared_ptr<Bundle>>> openings;
  for (const BundleInfo* bundle : manifest_->WithNeeds(own)) openings.push_back(OpenBundle(bundle));

  std::vector<std::shared_ptr<Bundle>> bundles;
  std::optional<Error> failure;
  // Each opening is awaited even after one has failed, and the first error is thrown at the end.
  for (auto& opening : openings) {
    try {
      bundles.push_back(co_await opening);
    } catch (const Error& error) {
      if (!failure) failure = error;
    }
  }
  if (failure) throw Error(*failure);
  co_return bundles;
}

void BundleSource::CloseUnusedBundles() {
  // A count of 1 means that the map is the last holder.
  std::erase_if(open_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::string BundleSource::ReadBytes(const std::string& path) {
  // A path outside the manifest gives null, which is not among the keys, and so ends in the same
  // error.
  const auto found = open_.find(manifest_->BundleOf(path));
  if (found == open_.end()) {
    throw Error(ErrorKind::Content, "the bundle of \"" + path + "\" is not among those needed");
  }
  return found->second->Read(path);
}

Task<std::shared_ptr<Bundle>> BundleSource::OpenBundle(const BundleInfo* bundle) {
  // Callers that want the same bundle wait for the opening under way and then share its result. If
  // it failed, the bundle is still not in the map and the waiter tries for itself.
  co_await WaitWhile([this, bundle] { return opening_.contains(bundle); });
  if (!open_.contains(bundle)) {
    opening_.insert(bundle);
    const ScopeGuard done([&] { opening_.erase(bundle); });
    std::shared_ptr<Bundle> opened = co_await store_->OpenBundle(*bundle);
    open_.emplace(bundle, std::move(opened));
  }
  co_return open_.at(bundle);
}

}  // namespace Engine
