#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/error.h"
#include "engine/base/ref.h"
#include "engine/base/type_name.h"

namespace Quarn::GameFramework {

/// A game-wide service that can be registered with `GameInstance`.
class IGameInstance {
 public:
  virtual ~IGameInstance() = default;

  /// Releases what the service holds.
  virtual void DestroyInstance() = 0;
};

/// A service that outlives a restart of the game.
class IPersistentGameInstance : public IGameInstance {};

/// The registry of game-wide services, each under the simple name of its concrete class.
class GameInstance {
 public:
  /// A name that is registered already is a duplicate-key error.
  static void Add(std::shared_ptr<IGameInstance> ins);

  /// A service that is a component.
  template <class T>
  static void Add(const Engine::Ref<T>& ins) {
    Add(std::shared_ptr<IGameInstance>(ins->shared_from_this(), ins.Get()));
  }

  /// What is registered under the name of `T` itself, not of a class derived from it; else null.
  template <class T>
  static std::shared_ptr<T> Get() {
    static const std::string name = Engine::SimpleTypeName(typeid(T));
    const std::shared_ptr<IGameInstance> found = Find(name);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
    if (found && !typed) {
      throw Engine::Error(Engine::ErrorKind::InvalidCast, "another class is registered as " + name);
    }
    return typed;
  }

  /// Destroys and then drops whatever is registered under the class name of `ins`.
  static void Remove(const IGameInstance& ins);
  /// For a restart: drops and then destroys the services that are not persistent.
  static void Destroy();
  /// For the end of the application: drops and then destroys every service.
  static void DestroyAll();
  static void ClearWithoutDestroy();

 private:
  static std::shared_ptr<IGameInstance> Find(const std::string& name);
};

}  // namespace Quarn::GameFramework
