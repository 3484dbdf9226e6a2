/*
 * Polls a folder for command files once a second and turns them into calls of `AutoTestBridge`. A
 * script has its includes expanded before it is handed over, and the bridge's answer goes to the
 * status file. While the script counts as running, each status poll rewrites that file, until the
 * status itself says that it is over. Failures in a poll or a status write are logged and leave
 * the component running.
 */
#include "boot/devtools/auto_test_device_trigger.h"

#include <utility>

#include "boot/devtools/auto_test_bridge.h"
#include "boot/services/log.h"
#include "engine/base/own_folder.h"
#include "engine/base/text.h"
#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/scene/scene.h"

namespace Quarn::GameFramework {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInclude = "include ";
// Also what ends a file that includes itself: beyond this depth a text goes in as it is, with its
// include lines unexpanded.
constexpr int kMaxIncludeDepth = 5;
constexpr std::int64_t kLargestScript = 1 << 20;

double Now() { return Engine::Time::Now(Engine::Clock::Unscaled); }

const Engine::Path& DataFolder() { return Engine::TheHost().dataFolder; }

/// The text of a file that a script includes; nothing when there is no such file. The host names
/// it, so nothing is removed for it: what is not a regular file of a script's size is not found.
/// Below the data folder no link is followed; a name outside it stands for itself.
std::optional<std::string> ReadIncluded(const Engine::Path& file) {
  using Kind = Engine::OwnFolder::Entry::Kind;
  // Compared after ".." is resolved: "autotest/../a.txt" in the data folder becomes "a.txt" and is
  // inside, while "autotest/../../a.txt" begins with ".." and is outside.
  const Engine::Path below =
      file.lexically_normal().lexically_relative(DataFolder().lexically_normal());
  if (below.empty() || *below.begin() == "..") {
    // These overloads report errors instead of throwing. A failed `file_size` answers the largest
    // value, which also fails the size test.
    std::error_code absent;
    if (!fs::is_regular_file(file, absent) ||
        std::cmp_greater(fs::file_size(file, absent), kLargestScript)) {
      return std::nullopt;
    }
    return Engine::DecodeText(Engine::ReadFile(file));
  }
  const std::optional<Engine::OwnFolder> folder =
      Engine::OwnFolder::Find(DataFolder(), file.parent_path());
  const std::string name = file.filename();
  const auto entry = folder ? folder->Look(name) : std::nullopt;
  if (!entry || entry->kind != Kind::File || entry->size > kLargestScript) return std::nullopt;
  const std::optional<std::string> bytes = folder->Read(name, kLargestScript);
  return bytes ? std::optional(Engine::DecodeText(*bytes)) : std::nullopt;
}

/// Into the folder, which only the host makes: a folder that it took away stays away.
void WriteStatusFile(const Engine::Path& dir, const std::string& text) {
  const Engine::Path file = dir / "status.txt";
  if (!Engine::OwnFolder::Find(DataFolder(), dir)) {
    throw Engine::Error(Engine::ErrorKind::Io, "cannot write " + file.string() + ": no folder");
  }
  Engine::WriteOwnFile(DataFolder(), file, text);
}

template <class Step>
void WarnOnFailure(const std::string& what, Step step) {
  try {
    step();
  } catch (...) {
    Log::Warning("[AutoTestDevice] " + what + " failed: " + Engine::CaughtError().Message());
  }
}

}  // namespace

void AutoTestDeviceTrigger::Install() {
  const auto object = Engine::SceneObject::Create("[AutoTestDeviceTrigger]");
  Engine::Scenes::KeepAcrossLoads(*object);
  object->AddComponent<AutoTestDeviceTrigger>();
}

void AutoTestDeviceTrigger::OnCreate() { dir_ = Engine::TheHost().dataFolder / DIR_NAME; }

void AutoTestDeviceTrigger::OnUpdate() {
  if (Now() >= nextPoll_) {
    // Moved on before the work, so a poll that throws is tried again after the interval and not in
    // every frame.
    nextPoll_ = Now() + POLL_INTERVAL;
    WarnOnFailure("poll", [this] { LookAtFolder(); });
  }
  if (running_ && Now() >= nextStatus_) {
    nextStatus_ = Now() + STATUS_INTERVAL;
    WarnOnFailure("write status", [this] { WriteStatus(); });
  }
}

void AutoTestDeviceTrigger::LookAtFolder() {
  const std::optional<Engine::OwnFolder> folder = Engine::OwnFolder::Find(DataFolder(), dir_);
  if (!folder) return;
  // Looked at before run.txt: when both are there, the old script is stopped and then the new one
  // starts.
  if (folder->Look("abort.txt")) {
    folder->Remove("abort.txt");
    Log::Information("[AutoTestDevice] abort.txt -> Abort");
    AutoTestBridge::Abort();
  }
  if (const std::optional<std::string> script = folder->Read("run.txt", kLargestScript)) {
    // Removed before the start, so that a script that throws or is refused does not come up again
    // at the next poll.
    folder->Remove("run.txt");
    const std::string result = StartScript(Engine::DecodeText(*script));
    Log::Information("[AutoTestDevice] run.txt -> " + result);
    WriteStatusFile(dir_, result);
  }
}

std::string AutoTestDeviceTrigger::StartScript(const std::string& script) {
  // Leaves `running_` alone, so a script that was under way is still followed.
  if (!AutoTestBridge::Ready()) {
    return "ERR 自动化框架没挂上(热更侧没注册, 或不是 EDITOR_TOOLS 构建; 要登录流程初始化之后才有)";
  }
  std::string result = AutoTestBridge::Run(Expand(script, 0));
  running_ = !result.starts_with("ERR");
  // The answer stays in status.txt for a full interval before the first status replaces it.
  nextStatus_ = Now() + STATUS_INTERVAL;
  return result;
}

void AutoTestDeviceTrigger::WriteStatus() {
  const std::string text = AutoTestBridge::Status();
  WriteStatusFile(dir_, text);
  // Only the first line counts, as later ones may hold the same word. The text is written before
  // this test, so the file ends with the final status.
  if (text.substr(0, text.find('\n')).find(" Running ") == std::string::npos) running_ = false;
}

// The script itself is depth 0 and its includes are depth 1. A text without an include comes back
// unchanged; otherwise every line gets a line feed, the last one too.
std::string AutoTestDeviceTrigger::Expand(const std::string& script, int depth) const {
  if (depth > kMaxIncludeDepth || script.find(kInclude) == std::string::npos) return script;
  std::vector<std::string> lines = Engine::Split(script, '\n');
  std::string expanded;
  for (std::string& line : lines) {
    // Drops the carriage return of a CRLF ending. The last line had no line feed after it, so it
    // keeps its own.
    if (&line != &lines.back() && line.ends_with('\r')) line.pop_back();
    const std::string trimmed = Engine::Trim(line);
    // Tested on the trimmed line, so an include may be indented; other lines keep their spaces.
    expanded += trimmed.starts_with(kInclude)
                    ? Include(Engine::Trim(trimmed.substr(kInclude.size())), depth + 1)
                    : line;
    expanded += '\n';
  }
  return expanded;
}

std::string AutoTestDeviceTrigger::Include(const std::string& name, int depth) const {
  // An absolute name replaces `dir_` altogether, which is how a script reaches files elsewhere.
  const Engine::Path file = dir_ / name;
  const std::optional<std::string> text = ReadIncluded(file);
  // A missing file leaves a line in its place, so the rest of the script can still run.
  if (!text) return "log !! include 找不到文件: " + file.string();
  return "log ---- include " + name + " ----\n" + Expand(*text, depth);
}

}  // namespace Quarn::GameFramework
