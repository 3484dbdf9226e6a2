#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/enum_names.h"

namespace Engine {

enum class MetadataResult {
  Ok = 0,
  BadBlob = 1,
  UnknownLibrary = 2,
  TypesMissing = 3,
  Present = 5
};
ENGINE_ENUM_NAMES(MetadataResult, Ok, BadBlob, UnknownLibrary, TypesMissing, Present);

/// What published content says of the libraries that are built into the app. A blob is text: the
/// line "library <name>", and then the name of one of its types on each line.
namespace Metadata {

/// Makes a library above the engine known, with the types that it offers to modules.
void DeclareLibrary(const std::string& name, const std::vector<const std::type_info*>& types);

/// For publishing. A missing-key error for a library that is not built in.
std::string BlobOf(const std::string& library);
/// Accepts a blob that covers at least the types compiled in, once for each library.
MetadataResult Supplement(std::string_view blob);

}  // namespace Metadata
}  // namespace Engine
