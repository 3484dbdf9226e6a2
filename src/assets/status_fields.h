#pragma once

#include <cstdint>
#include <string>

#include "engine/base/json.h"

/// Reads the members of an object in the status document. A service may send a number as a text
/// or the other way round; a value that cannot be converted, or a `record` that is no object, is
/// an error.
namespace Quarn::GameFramework::StatusFields {

/// Null when it is missing.
const Engine::Json* Find(const Engine::Json& record, const std::string& name);

/// A string without its quotes, null as "", and anything else as it is written.
std::string RequiredText(const Engine::Json& record, const std::string& name);

// A missing member is "", false or 0.
std::string Text(const Engine::Json& record, const std::string& name);
bool Flag(const Engine::Json& record, const std::string& name);
std::int64_t Integer(const Engine::Json& record, const std::string& name);

}  // namespace Quarn::GameFramework::StatusFields
