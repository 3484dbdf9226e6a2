#pragma once

#include <string>

#include "engine/base/files.h"

namespace Quarn::Content {

/// The source folder holds:
///
///     app/         what ships with the app
///     package/     the assets of the resource package at their addresses, one bundle per folder
///     shipped.txt  optional: the folders of package/ that also ship with the app, one a line
///
/// The output folder gets:
///
///     app/         for the player, set to ask `url` for its status
///     site/        for any static web server: status.json, <stage>/1/hu and <stage>/1/res
struct PublishOptions {
  Engine::Path source;
  /// The image of the hot-update module.
  Engine::Path module;
  /// Where site/ will be served.
  std::string url;
  Engine::Path out;
  /// A phone takes its stage from the app; a desktop always asks for "dev".
  std::string stage = "dev";
};

/// What was published before stays on the site, and status.json is written last, so a player that
/// starts meanwhile finds one whole version. Answers the version of the package.
std::string Publish(const PublishOptions& options);

}  // namespace Quarn::Content
