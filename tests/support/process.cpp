/*
 * Starts a program beside the running test, collects its output and error text through one pipe,
 * and gives back its exit code. Reading drives the waiting: ReadMore waits for data within the two
 * time limits, and kills the child when one passes. Once a limit is recorded no more is read, and
 * once the exit code is stored the process id is no longer signalled. The destructor kills and
 * reaps a child that was not waited for.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/base/error.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace std::chrono;

std::vector<char*> Environment(bool display) {
  std::vector<char*> kept;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    if (display || (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))) {
      kept.push_back(*entry);
    }
  }
  kept.push_back(nullptr);
  return kept;
}

}  // namespace

Process::Process(const std::string& program, std::vector<std::string> arguments)
    : Process(program, std::move(arguments), Options{}) {}

Process::Process(const std::string& program, std::vector<std::string> arguments,
                 const Options& options)
    : options_(options) {
  std::string path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
  std::vector<char*> argv = {path.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> ends{};
  // With O_CLOEXEC the child keeps just the copies of the pipe that adddup2 makes at descriptors 1
  // and 2.
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw Error(ErrorKind::Io, "no pipe for " + program);
  pipe_ = ends[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child, so a signal to -id_ also reaches
    // processes that the child starts within it.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  const int failure = posix_spawn(&id_, path.c_str(), &actions, &attributes, argv.data(),
                                  Environment(options.display).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, reading would never come to the end of the output.
  close(ends[1]);
  if (failure != 0) {
    close(pipe_);
    throw Error(ErrorKind::Io, "could not start " + path);
  }
}

Process::~Process() {
  if (!exitCode_) {
    Signal(SIGKILL);
    waitpid(id_, nullptr, 0);
  }
  close(pipe_);
}

bool Process::WaitForOutput(const std::string& text) {
  while (output_.find(text) == std::string::npos) {
    if (!ReadMore()) return false;
  }
  return true;
}

void Process::Signal(int signal) const {
  if (!exitCode_) kill(options_.group ? -id_ : id_, signal);
}

int Process::WaitForExit() {
  if (!exitCode_) {
    // Draining the pipe first keeps the child from blocking on a full one before it can exit.
    while (ReadMore()) {
    }
    // It may close its output and still run: the same limits hold until it ends.
    const bool killed = passedLimit_ != Limit::None;
    // A pidfd becomes readable when the process ends, so WaitFor can watch it like the pipe.
    if (const int ended = killed ? -1 : static_cast<int>(syscall(SYS_pidfd_open, id_, 0));
        ended >= 0) {
      if (!WaitFor(ended)) KillForALimit();
      close(ended);
    }
    int status = 0;
    while (waitpid(id_, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by signal 9 gives 128 + 9 = 137, as in a shell.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return *exitCode_;
}

bool Process::ReadMore() {
  if (passedLimit_ != Limit::None || exitCode_) return false;
  if (!WaitFor(pipe_)) {
    KillForALimit();
    return false;
  }
  std::array<char, 4096> buffer{};
  ssize_t count = 0;
  while ((count = read(pipe_, buffer.data(), buffer.size())) < 0 && errno == EINTR) {
  }
  if (count > 0) output_.append(buffer.data(), count);
  return count > 0;
}

bool Process::WaitFor(int fd) const {
  const auto left =
      options_.lifetime == milliseconds::max()
          ? options_.silence
          : options_.lifetime - duration_cast<milliseconds>(steady_clock::now() - start_);
  // The nearer limit counts: with 10 s of silence allowed and 60 s of life, 55 s in leaves 5 s.
  // Clamping at zero matters because poll takes a negative time as forever.
  const auto patience = std::clamp(std::min(options_.silence, left), milliseconds(0),
                                   milliseconds(std::numeric_limits<int>::max()));
  pollfd watched{.fd = fd, .events = POLLIN};
  int ready = 0;
  while ((ready = poll(&watched, 1, static_cast<int>(patience.count()))) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

void Process::KillForALimit() {
  const bool lived =
      options_.lifetime != milliseconds::max() && steady_clock::now() - start_ >= options_.lifetime;
  passedLimit_ = lived ? Limit::Lifetime : Limit::Silence;
  Signal(SIGKILL);
}

}  // namespace Testing
