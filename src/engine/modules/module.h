#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/error.h"

namespace Engine {

/// An instance of a type that a module exports. It lasts while one of its coroutines runs.
class ModuleObject : public std::enable_shared_from_this<ModuleObject> {
 public:
  virtual ~ModuleObject() = default;
};

/// A type of a module as it is reached by name: its constructor and its static methods.
class ModuleType {
 public:
  using Arguments = std::vector<std::any>;

  /// Exports a static method. Its result is dropped.
  template <class Result, class... Parameters>
  ModuleType& Method(const std::string& name, Result (*method)(Parameters...)) {
    methods_[name] = [method](const Arguments& arguments) {
      ExpectTypes(arguments, {&typeid(Parameters)...});
      [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        static_cast<void>(method(std::any_cast<Parameters>(arguments[Index])...));
      }(std::index_sequence_for<Parameters...>());
    };
    return *this;
  }

  /// An error unless the type is a `ModuleObject` that can be made without arguments.
  std::shared_ptr<ModuleObject> CreateInstance() const;
  /// An error unless there is such a method and the arguments have exactly its parameters' types.
  void Invoke(const std::string& method, const Arguments& arguments) const;

 private:
  friend class Module;

  static void ExpectTypes(const Arguments& arguments,
                          const std::vector<const std::type_info*>& types);

  std::string name_;
  std::shared_ptr<ModuleObject> (*create_)() = nullptr;
  std::map<std::string, std::function<void(const Arguments&)>> methods_;
};

/// A loaded hot-update module. One of its source files says what it exports:
///
///     ENGINE_MODULE_EXPORTS(exports) {
///       exports.Add<Game::Entry>("Game.Entry");
///       exports.Add<Game::Tools>("Game.Tools").Method("Reset", &Game::Tools::Reset);
///     }
///
/// The types that it registers for authored content replace those of an earlier load.
class Module {
 public:
  /// Checks the header of `image` (see `ModuleImage`) before any of it runs. Each load is a fresh
  /// copy with statics of its own. None is ever unloaded, as its handlers may still be registered.
  static std::shared_ptr<const Module> Load(std::string_view image);

  /// Null when it exports no type of that full name.
  const ModuleType* FindType(const std::string& fullName) const;

  template <class T>
  ModuleType& Add(const std::string& fullName) {
    ModuleType& type = types_[fullName];
    type.name_ = fullName;
    if constexpr (std::derived_from<T, ModuleObject> && std::default_initializable<T>) {
      type.create_ = []() -> std::shared_ptr<ModuleObject> { return std::make_shared<T>(); };
    }
    return type;
  }

 private:
  std::map<std::string, ModuleType> types_;
};

}  // namespace Engine

#define ENGINE_MODULE_EXPORTS(exports) \
  extern "C" [[gnu::visibility("default")]] void EngineModuleExports(::Engine::Module&(exports))
