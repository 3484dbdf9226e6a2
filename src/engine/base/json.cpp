#include "engine/base/json.h"

#include <nlohmann/json.hpp>

#include "engine/base/error.h"

namespace Engine {
namespace {

// Readers recurse, so a text must not be able to nest without limit.
constexpr int kMaxDepth = 200;

}  // namespace

Json ParseJson(std::string_view text) {
  const auto limitDepth = [](int depth, Json::parse_event_t /*event*/, Json& /*parsed*/) {
    if (depth > kMaxDepth) throw Error(ErrorKind::Format, "nested too deeply");
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const Json::exception& error) {
    throw Error(ErrorKind::Format, error.what());
  }
}

}  // namespace Engine
