#include "content/shader_check.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <regex>

#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"

extern char** environ;

namespace Quarn::Content {
namespace {

constexpr const char* kCompiler = "glslangValidator";

struct Run {
  bool started = false;
  int status = 0;
  std::string output;
};

// Of what the compiler writes, only the start is kept: its first errors are the ones to mend.
constexpr std::size_t kOutputKept = 64 * 1024;

/// Runs a program found on the PATH, without a shell, within `budget`, and answers its status and
/// what it wrote.
Run RunProgram(std::vector<std::string> arguments, const ShaderBudget& budget) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const Engine::ScopeGuard freed([&] { posix_spawn_file_actions_destroy(&actions); });
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
  close(ends[1]);
  if (spawned == 0) {
    // Past the soft limit of processor time it gets SIGXCPU, and a second later SIGKILL.
    const auto seconds = static_cast<rlim_t>(budget.cpuSeconds);
    const rlimit cpu{seconds, seconds + 1};
    const auto bytes = static_cast<rlim_t>(budget.bytes);
    const rlimit memory{bytes, bytes};
    if (prlimit(child, RLIMIT_CPU, &cpu, nullptr) != 0 ||
        prlimit(child, RLIMIT_AS, &memory, nullptr) != 0) {
      kill(child, SIGKILL);
    }
  }
  Run run;
  std::array<char, 4096> block{};
  for (ssize_t read = 0; (read = ::read(ends[0], block.data(), block.size())) != 0;) {
    const std::size_t room = kOutputKept - std::min(kOutputKept, run.output.size());
    if (read > 0) run.output.append(block.data(), std::min<std::size_t>(read, room));
    if (read < 0 && errno != EINTR) break;
  }
  close(ends[0]);
  if (spawned != 0) return run;
  while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
  }
  // The shell's code for a program that could not be run.
  run.started = !(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 127);
  return run;
}

}  // namespace

void CheckFragmentShader(const Engine::Path& file, const std::string& name, Problems& problems,
                         const ShaderBudget& budget) {
  const Run run = RunProgram({kCompiler, "-S", "frag", file.string()}, budget);
  if (!run.started) {
    problems.push_back(name + ": cannot be compiled, since " + kCompiler +
                       " (Debian's glslang-tools) is not installed");
    return;
  }
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return;
  if (WIFSIGNALED(run.status)) {
    const int signal = WTERMSIG(run.status);
    problems.push_back(
        signal == SIGXCPU || signal == SIGKILL
            ? Engine::Format("{0}: compiling it took more than {1} s of the processor", name,
                             budget.cpuSeconds)
            : Engine::Format("{0}: the compiler ended with signal {1}, with at most {2} MiB to use",
                             name, signal, budget.bytes >> 20));
    return;
  }

  bool told = false;
  static const std::regex kError(R"(ERROR: \d+:(\d+): (.*))");
  for (const std::string& line : Engine::SplitLines(run.output)) {
    std::smatch error;
    const std::string trimmed = Engine::Trim(line);
    if (!std::regex_match(trimmed, error, kError) ||
        trimmed.find("compilation terminated") != std::string::npos) {
      continue;
    }
    problems.push_back(name + ": does not compile: line " + error[1].str() + ": " + error[2].str());
    told = true;
  }
  if (!told) problems.push_back(name + ": does not compile: " + Engine::Trim(run.output));
}

}  // namespace Quarn::Content
