#include "engine/modules/module.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/base/format.h"
#include "engine/modules/module_image.h"

namespace Engine {
namespace {

/// Loads from memory, so that what runs is exactly the bytes that were checked.
void* OpenSharedObject(std::string_view bytes) {
  const int file = memfd_create("hot-update", MFD_CLOEXEC);
  if (file < 0) throw std::system_error(errno, std::generic_category(), "cannot load the module");
  const std::string path = Format("/proc/{0}/fd/{1}", getpid(), file);

  const bool written = !(std::ofstream(path, std::ios::binary) << bytes << std::flush).fail();
  // After a load the file stays open for good. If its number came round again, the system would
  // take the next module for this one.
  if (void* library = written ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {
    return library;
  }
  close(file);
  if (!written) throw Error(ErrorKind::Format, "cannot load the module: no room for its bytes");
  throw Error(ErrorKind::Content, Format("cannot load the module: {0}", dlerror()));
}

}  // namespace

std::shared_ptr<ModuleObject> ModuleType::CreateInstance() const {
  if (!create_) throw Error(ErrorKind::Argument, name_ + " has no constructor without parameters");
  return create_();
}

void ModuleType::Invoke(const std::string& method, const Arguments& arguments) const {
  const auto found = methods_.find(method);
  if (found == methods_.end()) {
    throw Error(ErrorKind::MissingKey, name_ + " has no static method " + method);
  }
  found->second(arguments);
}

void ModuleType::ExpectTypes(const Arguments& arguments,
                             const std::vector<const std::type_info*>& types) {
  const auto fits = [](const std::any& argument, const std::type_info* type) {
    return argument.type() == *type;
  };
  if (!std::ranges::equal(arguments, types, fits)) {
    throw Error(ErrorKind::Argument, "the arguments do not fit the parameters of the method");
  }
}

std::shared_ptr<const Module> Module::Load(std::string_view image) {
  void* exports = dlsym(OpenSharedObject(ModuleImage::Unpack(image)), "EngineModuleExports");
  if (!exports) throw Error(ErrorKind::Content, "the module has no ENGINE_MODULE_EXPORTS");
  auto loaded = std::make_shared<Module>();
  reinterpret_cast<void (*)(Module&)>(exports)(*loaded);
  return loaded;
}

const ModuleType* Module::FindType(const std::string& fullName) const {
  const auto found = types_.find(fullName);
  return found == types_.end() ? nullptr : &found->second;
}

}  // namespace Engine
