#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Engine {

std::string SimpleTypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name;
  int depth = 0;
  for (const char c : std::string_view(demangled ? demangled.get() : type.name())) {
    if (c == '<') ++depth;
    if (depth == 0) name += c;
    if (depth == 0 && c == ':') name.clear();
    if (c == '>') --depth;
  }
  return name;
}

}  // namespace Engine
