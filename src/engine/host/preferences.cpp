#include "engine/host/preferences.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/own_folder.h"
#include "engine/host/host.h"

namespace Engine::Preferences {
namespace {

constexpr std::int64_t kLargestFile = 1 << 20;

bool changed = false;

constexpr auto kFileName = "preferences.json";

Path File() { return TheHost().dataFolder / kFileName; }

Json Load() {
  const Path& root = TheHost().dataFolder;
  std::optional<OwnFolder> data;
  try {
    data = OwnFolder::Find(root, root);
    const std::optional<OwnFolder::Entry> entry = data ? data->Look(kFileName) : std::nullopt;
    if (!entry) return Json::object();
    // Set aside whole, as one that does not parse is, and not removed as damage unread.
    if (entry->kind == OwnFolder::Entry::Kind::File && entry->size > kLargestFile) {
      throw Error(ErrorKind::Format, Format("it has {0} bytes, more than the {1} that it may hold",
                                            entry->size, kLargestFile));
    }
    const std::optional<std::string> text = data->Read(kFileName, kLargestFile);
    if (!text) return Json::object();
    Json values = ParseJson(*text);
    if (!values.is_object()) throw Error(ErrorKind::Format, "it is not a JSON object");
    return values;
  } catch (...) {
    const std::string aside = std::string(kFileName) + ".unreadable";
    Console::Warning(Format("The preferences are unreadable and are set aside as {0}: {1}",
                            (root / aside).string(), CaughtError().Message()));
    if (data) CallGuarded([&] { data->Rename(kFileName, aside); });
    return Json::object();
  }
}

Json& Values() {
  static Json values = Load();
  return values;
}

void Set(const std::string& key, Json value) {
  Values()[key] = std::move(value);
  changed = true;
}

}  // namespace

int GetInt(const std::string& key, int fallback) {
  const auto found = Values().find(key);
  return found != Values().end() && found->is_number_integer() ? found->get<int>() : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
  const auto found = Values().find(key);
  return found != Values().end() && found->is_string() ? found->get<std::string>() : fallback;
}

void SetInt(const std::string& key, int value) { Set(key, value); }

void SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Save() {
  if (!changed) return;
  const std::string text = Values().dump(2, ' ', false, Json::error_handler_t::replace);
  // What the next launch would refuse to read, and remove, is not written.
  if (std::ssize(text) > kLargestFile) {
    throw Error(ErrorKind::Io,
                Format("cannot write {0}: {1} bytes, more than the {2} that it may hold",
                       File().string(), text.size(), kLargestFile));
  }
  WriteOwnFile(TheHost().dataFolder, File(), text);
  changed = false;
}

}  // namespace Engine::Preferences
