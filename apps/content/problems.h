#pragma once

#include <string>
#include <vector>

namespace Quarn::Content {

/// What the checks of a source found wrong, one line each, naming the file. Every check adds to one
/// list, and nothing is published while it is not empty.
using Problems = std::vector<std::string>;

}  // namespace Quarn::Content
