#include "engine/host/host.h"

#include <chrono>

#include "engine/content/asset_source.h"
#include "engine/content/fields.h"

namespace Engine {

void AppSettings::Describe(Fields<AppSettings>& fields) {
  fields.Add("name", &AppSettings::name);
  fields.Add("version", &AppSettings::version);
  fields.Add("layers", &AppSettings::layers);
  fields.Add("sortingLayers", &AppSettings::sortingLayers);
}

AppSettings AppSettings::Load(const Path& appFolder) {
  FolderSource folder(appFolder);
  if (!folder.Contains("app.json")) return {};
  return ReadAs<AppSettings>(AuthoredValue::Parse(folder.Open("app.json")));
}

Host::Host()
    : realClock([start = std::chrono::steady_clock::now()] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }),
      wallClock(&std::chrono::system_clock::now) {}

void Host::SetPlatform(Platform value) {
  platform = value;
  input = IsMobile() ? Input{.mouse = std::nullopt, .touchscreen = Touchscreen{}} : Input{};
}

Host& TheHost() {
  static Host host;
  return host;
}

void RequestQuit() { TheHost().quitRequested = true; }

}  // namespace Engine
