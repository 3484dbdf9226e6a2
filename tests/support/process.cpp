#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <string_view>

#include "engine/base/error.h"

namespace Testing {
namespace {

using namespace Engine;

constexpr std::chrono::milliseconds kPatience = std::chrono::minutes(2);

std::vector<char*> EnvironmentWithoutDisplay() {
  std::vector<char*> kept;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")) {
      kept.push_back(*entry);
    }
  }
  kept.push_back(nullptr);
  return kept;
}

}  // namespace

Process::Process(const std::string& program, std::vector<std::string> arguments) {
  std::string path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
  std::vector<char*> argv = {path.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw Error(ErrorKind::Io, "no pipe for " + program);
  pipe_ = ends[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  const int failure = posix_spawn(&id_, path.c_str(), &actions, nullptr, argv.data(),
                                  EnvironmentWithoutDisplay().data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (failure != 0) throw Error(ErrorKind::Io, "could not start " + path);
}

Process::~Process() {
  if (!exitCode_) {
    Signal(SIGKILL);
    waitpid(id_, nullptr, 0);
  }
  close(pipe_);
}

bool Process::WaitForOutput(const std::string& text,
                            std::optional<std::chrono::milliseconds> within) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = within ? Clock::now() + *within : Clock::time_point::max();
  while (output_.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= std::chrono::milliseconds(0)) {
      Signal(SIGKILL);
      return false;
    }
    if (!ReadMore(std::min(left, kPatience))) return false;
  }
  return true;
}

void Process::Signal(int signal) const {
  if (!exitCode_) kill(id_, signal);
}

int Process::WaitForExit() {
  if (!exitCode_) {
    while (ReadMore(kPatience)) {
    }
    int status = 0;
    waitpid(id_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return *exitCode_;
}

bool Process::ReadMore(std::chrono::milliseconds patience) {
  pollfd watched{.fd = pipe_, .events = POLLIN};
  if (poll(&watched, 1, static_cast<int>(patience.count())) <= 0) {
    Signal(SIGKILL);
    return false;
  }
  std::array<char, 4096> buffer{};
  const ssize_t count = read(pipe_, buffer.data(), buffer.size());
  if (count > 0) output_.append(buffer.data(), count);
  return count > 0;
}

}  // namespace Testing
