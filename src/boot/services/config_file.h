#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/files.h"

namespace Quarn::GameFramework {

/// One of the configuration files among the streaming assets: a JSON object of texts.
class ConfigFile {
 public:
  /// A file that cannot be read is a web-request error on Android, and a file error elsewhere.
  explicit ConfigFile(Engine::Path path);

  const std::string& Text() const { return text_; }

  /// Fills each text from the member of that exact name. A missing member leaves it empty, and
  /// other members are ignored. A file that is not a JSON object is a format error.
  void Read(std::initializer_list<std::pair<const char*, std::string*>> members) const;

 private:
  Engine::Path path_;
  std::string text_;
};

}  // namespace Quarn::GameFramework
