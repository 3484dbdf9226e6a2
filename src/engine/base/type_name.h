#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// With its namespaces, joined by dots.
std::string FullTypeName(const std::type_info& type);
/// A class's own name, without namespaces, enclosing classes or template arguments.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Engine
