#pragma once

#include <string>

namespace Quarn::Content {

/// The reference of authored types, in Markdown: every type that content can name, then the records
/// that their fields are made of, each with its fields' kinds, defaults and former names. Types are
/// in the order of their names and fields in the order of their `Describe`, so that the text
/// changes only with them.
std::string TypeReference();

}  // namespace Quarn::Content
