#pragma once

#include <memory>
#include <string>

namespace Engine {

class ResourcePackage;

/// The resource packages of the process, by name.
namespace Packages {

/// Does nothing when it is initialised already.
void Initialize();
bool IsInitialized();
/// Destroys and forgets every package.
void Shutdown();

/// An error before `Initialize`, and for a name that exists.
std::shared_ptr<ResourcePackage> Create(const std::string& name);
/// Null when there is none of that name.
std::shared_ptr<ResourcePackage> Find(const std::string& name);
void Remove(const std::string& name);

void SetDefault(const std::shared_ptr<ResourcePackage>& package);
/// A null-reference error when there is none.
ResourcePackage& Default();

}  // namespace Packages
}  // namespace Engine
