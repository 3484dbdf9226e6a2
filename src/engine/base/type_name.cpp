/*
 * Makes readable names from the compiler's own, falling back to the raw name when demangling
 * fails.
 */
#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string FullTypeName(const std::type_info& type) {
  // The demangler allocates with `malloc`, hence `free`.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name = demangled ? demangled.get() : type.name();
  for (std::size_t at = 0; (at = name.find("::", at)) != std::string::npos;) {
    name.replace(at, 2, ".");
  }
  return name;
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string name;
  int depth = 0;
  // For "Engine.Ref<Engine.Object>" the first dot clears "Engine", "Ref" is kept, and everything
  // in the brackets is skipped.
  for (const char c : FullTypeName(type)) {
    if (c == '<') ++depth;
    if (depth == 0) name += c;
    if (depth == 0 && c == '.') name.clear();
    if (c == '>') --depth;
  }
  return name;
}

}  // namespace Engine
