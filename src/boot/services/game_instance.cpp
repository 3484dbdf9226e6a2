/*
 * Holds game-wide services in one insertion-ordered table, keyed by class name. The bulk
 * operations empty the table before they destroy anything, so a service being destroyed no longer
 * finds the others that are going with it.
 */
#include "boot/services/game_instance.h"

#include <tsl/ordered_map.h>

#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"

namespace Quarn::GameFramework {
namespace {

using Instances = tsl::ordered_map<std::string, std::shared_ptr<IGameInstance>>;

Instances instanceDic;

// typeid of a reference to a polymorphic object yields its dynamic type, so a service passed by
// its base still gets its concrete name.
std::string NameOfClass(const IGameInstance& ins) { return Engine::SimpleTypeName(typeid(ins)); }

void DestroyEach(const Instances& taken) {
  for (const auto& [name, ins] : taken) {
    // One service that throws is logged and does not keep the rest from being destroyed.
    try {
      ins->DestroyInstance();
    } catch (...) {
      Engine::Console::Error(Engine::Format("GameInstance {0} DestroyInstance threw: {1}", name,
                                            Engine::CaughtError().FullText()));
    }
  }
  Engine::Console::Warning("GameInstance Destroy all");
}

}  // namespace

void GameInstance::Add(std::shared_ptr<IGameInstance> ins) {
  const std::string name = NameOfClass(Engine::Require(ins, "the instance to register"));
  if (!instanceDic.try_emplace(name, std::move(ins)).second) {
    throw Engine::Error(Engine::ErrorKind::DuplicateKey, name + " is registered already");
  }
}

void GameInstance::Remove(const IGameInstance& ins) {
  const std::string name = NameOfClass(ins);
  // Goes by name, so another object of the same class also removes the registered one. The entry
  // is still there while DestroyInstance runs, and stays if that throws.
  if (const std::shared_ptr<IGameInstance> registered = Find(name)) {
    registered->DestroyInstance();
    instanceDic.erase(name);
  }
}

void GameInstance::Destroy() {
  Instances taken;
  // Persistent services go back in their old order before the first of the others is destroyed, so
  // Get still finds them during the teardown.
  for (const auto& entry : std::exchange(instanceDic, {})) {
    const bool persistent = dynamic_cast<IPersistentGameInstance*>(entry.second.get()) != nullptr;
    (persistent ? instanceDic : taken).insert(entry);
  }
  DestroyEach(taken);
}

void GameInstance::DestroyAll() { DestroyEach(std::exchange(instanceDic, {})); }

void GameInstance::ClearWithoutDestroy() { std::exchange(instanceDic, {}).clear(); }

std::shared_ptr<IGameInstance> GameInstance::Find(const std::string& name) {
  const auto found = instanceDic.find(name);
  return found == instanceDic.end() ? nullptr : found->second;
}

}  // namespace Quarn::GameFramework
