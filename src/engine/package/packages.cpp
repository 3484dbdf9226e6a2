/*
 * Keeps a process-wide table of shared packages, which takes new entries only between `Initialize`
 * and `Shutdown`. The default is remembered by name and looked up at each call, so once that
 * package is removed `Default` throws.
 */
#include "engine/package/packages.h"

#include <map>
#include <utility>

#include "engine/package/resource_package.h"

namespace Engine::Packages {
namespace {

bool initialized = false;
std::map<std::string, std::shared_ptr<ResourcePackage>> packages;
std::string defaultName;

}  // namespace

void Initialize() { initialized = true; }

bool IsInitialized() { return initialized; }

void Shutdown() {
  // The table is emptied before the first package is destroyed, so a lookup made meanwhile finds
  // nothing.
  for (const auto& [name, package] : std::exchange(packages, {})) package->DestroyNow();
  defaultName.clear();
  initialized = false;
}

std::shared_ptr<ResourcePackage> Create(const std::string& name) {
  if (!initialized) {
    throw Error(ErrorKind::InvalidOperation, "the package system is not initialised");
  }
  if (packages.contains(name)) {
    throw Error(ErrorKind::DuplicateKey, "the package " + name + " exists already");
  }
  return packages[name] = std::make_shared<ResourcePackage>(name);
}

std::shared_ptr<ResourcePackage> Find(const std::string& name) {
  const auto found = packages.find(name);
  return found == packages.end() ? nullptr : found->second;
}

// Drops only the table's reference. `DestroyNow` is not called here, so other holders keep the
// package as it is.
void Remove(const std::string& name) { packages.erase(name); }

void SetDefault(const std::shared_ptr<ResourcePackage>& package) {
  defaultName = Require(package, "the package").Name();
}

ResourcePackage& Default() { return Require(Find(defaultName), "the default package"); }

}  // namespace Engine::Packages
