/*
 * Loads a whole text file once, on construction, and parses it afresh at each Read.
 */
#include "boot/services/config_file.h"

#include <nlohmann/json.hpp>

#include "boot/services/g_util.h"
#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/content/streaming_assets.h"

namespace Quarn::GameFramework {

// The parameter is moved from first, so the text is read through path_. This relies on path_ being
// declared before text_.
ConfigFile::ConfigFile(Engine::Path path)
    : path_(std::move(path)),
      text_(Engine::DecodeText(GUtil::RunningAndroidPhone() ? Engine::RequestStreamingAsset(path_)
                                                            : Engine::ReadFile(path_))) {}

void ConfigFile::Read(std::initializer_list<std::pair<const char*, std::string*>> members) const {
  Engine::Json record;
  // After a parse error the record is still null, which fails the object check before any target
  // is written.
  try {
    record = Engine::ParseJson(text_);
  } catch (const Engine::Error&) {
    // Text that is not JSON at all is reported as the wrong shape below.
  }
  if (!record.is_object()) {
    throw Engine::Error(Engine::ErrorKind::Format, path_.string() + " is not a JSON object");
  }
  // A member that is not a string, such as a number, also gives "".
  for (const auto& [name, text] : members) {
    const auto member = record.find(name);
    *text = member != record.end() && member->is_string() ? member->get<std::string>() : "";
  }
}

}  // namespace Quarn::GameFramework
