#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace Engine {

/// A token tree that keeps its members in order. To look inside, include <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;

/// Text that is not JSON, or is nested without reason, is a format error.
Json ParseJson(std::string_view text);

}  // namespace Engine
