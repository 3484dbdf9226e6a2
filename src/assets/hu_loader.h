#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/modules/module.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// Loads the hot-update module and starts it. Its own failures go to the caller.
class HuLoader {
 public:
  /// The folder of the downloaded module.
  static std::string HuDir();
  /// Null until a module is loaded.
  static const std::shared_ptr<const Engine::Module>& Ass();
  static const std::string& DllPath();
  /// Nothing before the first `LoadDll`, and "" unless the last one succeeded.
  static const std::optional<std::string>& LoadedDllPath();

  /// Where the package holds the metadata blob of a built-in library.
  static std::string AotMetaPath(const std::string& name);
  /// Supplements the metadata of the built-in libraries, once in a process.
  static Engine::Task<> LoadAmds();
  /// Downloads the module if need be, and loads a fresh copy of it. Only bytes that have the
  /// gate's code hash are loaded.
  static Engine::Task<> LoadDll();
  /// For tools: loads "HotUpdate.dll" of a local folder instead.
  static void LoadEditorDll(const Engine::Path& folder);

  /// Runs the configured entry type.
  static void HuStart();
  static void HuEnd() {}
  /// Makes an instance of an `IHuEntrance` of the module and starts it.
  static void Run(const std::string& ty, const std::string& arg);

  /// Calls a static method that the module exports.
  static void Invoke(const std::string& ty, const std::string& m) { InvokeWithParams(ty, m, {}); }
  static void InvokeWithParams(const std::string& ty, const std::string& m,
                               const Engine::ModuleType::Arguments& ps);
};

}  // namespace Quarn::GameFramework
