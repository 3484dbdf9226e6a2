#include "content/content_reading.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/content/asset_source.h"
#include "engine/content/content_problems.h"
#include "engine/host/host.h"
#include "engine/modules/module.h"
#include "engine/scene/object_reader.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr std::string_view kBuiltIn = "builtin:";
constexpr char kEnd = '\0';
constexpr char kApart = '\t';
// The most files that may take the worker past its limits before the rest goes unread: each costs
// a run of up to its whole clock.
constexpr std::size_t kMostStopped = 8;

/// One folder of assets: app/Resources, which content names with "builtin:", or package/.
struct Root {
  Path folder;
  AssetSource& source;
};

/// Writes the job's records, on a descriptor of their own: what the engine says on the console
/// goes to standard error instead.
class Records {
 public:
  Records() : out_(dup(STDOUT_FILENO)) { dup2(STDERR_FILENO, STDOUT_FILENO); }
  ~Records() { close(out_); }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  void Write(const std::vector<std::string>& fields) const {
    std::string record = Join(fields, std::string(1, kApart)) + kEnd;
    for (std::string_view left = record; !left.empty();) {
      const ssize_t written = write(out_, left.data(), left.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw Error(ErrorKind::Io, "cannot write what the content reads as");
      left.remove_prefix(written);
    }
  }

 private:
  int out_;
};

/// What the job does, one step at a time: the reading of each file, and then the making of each.
struct Item {
  const char* doing;
  std::size_t root;
  std::string path;
};

class Reading {
 public:
  Reading(Path source, Path module, const Records& records)
      : source_(std::move(source)), module_(std::move(module)), records_(records) {}

  /// From the item numbered `first` on.
  void Run(std::size_t first) {
    if (!module_.empty()) LoadModule();
    Host& host = TheHost();
    host.appFolder = source_ / "app";
    FolderSource package(source_ / "package");
    const Root roots[] = {{source_ / "app/Resources", BuiltInResources()},
                          {source_ / "package", package}};
    for (const Root& root : roots) {
      root.source.HoldAll(true);
      root.source.SetShownRoot(root.folder.lexically_relative(source_).generic_string() + "/");
    }
    // Each run tells these again, and the publisher keeps each line once.
    ContentProblems noted;
    ContentProblems::Recover([&] { host.app = AppSettings::Load(host.appFolder); });
    ParseSettings(host.StreamingAssetsFolder());
    const std::vector<Item> items = ItemsOf(roots);
    std::size_t told = 0;
    for (std::size_t index = first; index < items.size(); ++index) {
      const Item& item = items[index];
      const Root& root = roots[item.root];
      records_.Write({"at", std::to_string(index), item.doing, NameOf(root, item.path)});
      if (item.doing == std::string_view("reading")) {
        const ContentProblems::Reading reading(item.path, root.source.ShownRoot());
        ContentProblems::Recover([&] { Read(root, item.path); });
      } else {
        Make(root, item.path);
      }
      for (; told < noted.Lines().size(); ++told) records_.Write({"problem", noted.Lines()[told]});
    }
  }

 private:
  // The module's types register themselves as it is loaded; nothing of it is started.
  void LoadModule() const {
    records_.Write({"at", "0", "loading", module_.string()});
    try {
      Module::Load(ReadFile(module_));
    } catch (...) {
      records_.Write({"problem", module_.string() + ": " + CaughtError().Message()});
    }
  }

  /// The start-up reads these itself, and publishing sets members of some of them.
  static void ParseSettings(const Path& folder) {
    FolderSource settings(folder);
    for (const std::string& path : JsonFilesBelow(folder)) {
      ContentProblems::Recover([&] {
        try {
          AuthoredValue::Parse(settings.Open(path));
        } catch (const Error& error) {
          throw Error(ErrorKind::Content, "app/StreamingAssets/" + error.Message());
        }
      });
    }
  }

  static std::set<std::string> JsonFilesBelow(const Path& folder) {
    std::set<std::string> paths;
    if (!fs::is_directory(folder)) return paths;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
      if (file.is_regular_file() && file.path().extension() == ".json") {
        paths.insert(file.path().lexically_relative(folder));
      }
    }
    return paths;
  }

  /// Every file is read, and then every one is made, in the same order in every run.
  static std::vector<Item> ItemsOf(std::span<const Root> roots) {
    std::vector<Item> items;
    for (const char* doing : {"reading", "making"}) {
      for (std::size_t root = 0; root < roots.size(); ++root) {
        for (const std::string& path : JsonFilesBelow(roots[root].folder)) {
          items.push_back({doing, root, path});
        }
      }
    }
    return items;
  }

  /// As the publisher names it: its path below the source.
  std::string NameOf(const Root& root, const std::string& path) const {
    return (root.folder / path).lexically_relative(source_).generic_string();
  }

  void Read(const Root& root, const std::string& path) {
    const AssetFile file = root.source.Open(path);
    const AuthoredValue record = AuthoredValue::Parse(file);
    FindShaders(root, path, ParseJson(file.bytes));
    if (!record.IsRecord()) return;  // nothing reads such a file as a whole
    if (record.Find("objects")) {
      ObjectReader::ReadScene(record);
    } else if (record.Find("type")) {
      root.source.Load(path, KindOf<Asset>());
    } else if (IsObject(record)) {
      root.source.Load<Template>(path);
    }
    // Any other record says not what it is, and is read where something refers to it.
  }

  static bool IsObject(const AuthoredValue& record) {
    for (const char* member : {"template", "components", "children", "overrides"}) {
      if (record.Find(member)) return true;
    }
    return false;
  }

  /// Makes a scene of the app or a template as the player would, so that one whose making takes
  /// the worker past its limits is told by its file. Its mistakes were told as it was read, and
  /// what else goes wrong in a template made on its own, outside the place that it is made for,
  /// is not its mistake.
  void Make(const Root& root, const std::string& path) const {
    try {
      const AuthoredValue record = AuthoredValue::Parse(root.source.Open(path));
      if (!record.IsRecord()) return;
      const Path scenes = source_ / "app/Resources/Scenes";
      if (record.Find("objects")) {
        if ((root.folder / path).parent_path() == scenes) {
          Scenes::Load(Path(path).filename().replace_extension());
        }
      } else if (!record.Find("type") && IsObject(record)) {
        root.source.Load<Template>(path)->Instantiate();
      }
    } catch (const std::bad_alloc&) {
      records_.Write(
          {"problem", NameOf(root, path) + ": making it needs more memory than it may use"});
    } catch (...) {
    }
    Scenes::DestroyAll();
  }

  /// The fragment stage of each record of a shader, at the top or in place.
  void FindShaders(const Root& root, const std::string& path, const Json& json) const {
    if (json.is_object()) {
      const auto fragment = json.find("fragment");
      if (fragment != json.end() && fragment->is_string()) {
        AddShader(root, path, fragment->get<std::string>());
      }
    }
    if (!json.is_structured()) return;
    for (const Json& member : json) FindShaders(root, path, member);
  }

  void AddShader(const Root& root, const std::string& from, const std::string& reference) const {
    const std::string address = ResolveAddress(reference, from);
    const bool builtIn = address.starts_with(kBuiltIn);
    const Path folder = builtIn ? source_ / "app/Resources" : root.folder;
    const std::string inFolder = builtIn ? address.substr(kBuiltIn.size()) : address;
    // One that is not there is told by the reader of the shader.
    if (!StaysInside(inFolder) || !fs::is_regular_file(folder / inFolder)) return;
    records_.Write({"shader", (folder / inFolder).string(),
                    (folder / inFolder).lexically_relative(source_).string()});
  }

  Path source_;
  Path module_;
  const Records& records_;
};

/// One run of the job, as the publisher reads what it wrote.
struct Run {
  ContentReading reading;
  /// The item that it was on when it ended, what it was doing and with which file, if it had
  /// begun.
  std::size_t item = 0;
  std::string doing;
  std::string file;
};

Run Parse(const std::string& output) {
  Run run;
  for (const std::string& record : Split(output, kEnd)) {
    if (record.empty()) continue;
    const std::vector<std::string> fields = Split(record, kApart);
    if (fields.front() == "at" && fields.size() == 4) {
      run.item = ParseInt64(fields[1]).value_or(0);
      run.doing = fields[2];
      run.file = fields[3];
    } else if (fields.front() == "problem" && fields.size() >= 2) {
      run.reading.problems.push_back(record.substr(record.find(kApart) + 1));
    } else if (fields.front() == "shader" && fields.size() == 3) {
      run.reading.shaders.emplace(fields[1], fields[2]);
    }
  }
  return run;
}

/// Adds what a run found to what the runs before it found, each line once: a run that begins
/// later reads again what the files that it reads refer to.
void Gather(ContentReading& into, ContentReading&& found, std::set<std::string>& told) {
  for (std::string& line : found.problems) {
    if (told.insert(line).second) into.problems.push_back(std::move(line));
  }
  into.shaders.merge(found.shaders);
}

}  // namespace

ContentReading ReadContent(const Path& source, const Path& module, const ChildLimits& limits) {
  ContentReading reading;
  std::set<std::string> told;
  std::size_t stopped = 0;
  // A run that is stopped begins again on the file that it was on, with limits of its own, and
  // past that file when the file alone took it past them.
  for (std::size_t first = 0;;) {
    const ChildResult result = RunChild(
        {WorkerProgram(), "read-content", source, module, std::to_string(first)}, "", limits);
    Run run = Parse(result.output);
    Gather(reading, std::move(run.reading), told);
    if (result.Succeeded()) return reading;
    if (run.item != first || run.doing.empty()) {
      if (!run.doing.empty() && run.doing != "loading") {
        first = run.item;
        continue;
      }
    }
    const std::string doing = run.doing.empty() ? "reading the content" : run.doing + " it";
    const std::string name = run.file.empty() ? source.string() : run.file;
    reading.problems.push_back(name + ": " + result.FailureInLastLine(doing, limits));
    // Without the module, or on no file, another run would only fail the same way.
    if (run.file.empty() || run.doing == "loading") return reading;
    if (++stopped == kMostStopped) {
      reading.problems.push_back(
          Format("{0}: the rest is not read, after {1} files that took the "
                 "worker past its limits",
                 source.string(), kMostStopped));
      return reading;
    }
    first = run.item + 1;
  }
}

int ReadContentJob(std::span<const std::string> arguments) {
  if (arguments.size() != 3) throw Error(ErrorKind::Argument, "read-content SOURCE MODULE FIRST");
  const Records records;
  Reading(arguments[0], arguments[1], records).Run(ParseInt64(arguments[2]).value_or(0));
  return 0;
}

}  // namespace Quarn::Content
