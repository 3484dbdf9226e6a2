#include "content/shader_check.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <regex>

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

/// Runs a program found on the PATH, without a shell, and answers its status and what it wrote.
Run RunProgram(std::vector<std::string> arguments) {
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
  Run run;
  std::array<char, 4096> block{};
  for (ssize_t read = 0; (read = ::read(ends[0], block.data(), block.size())) != 0;) {
    if (read > 0) run.output.append(block.data(), read);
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

void CheckFragmentShader(const Engine::Path& file, const std::string& name, Problems& problems) {
  const Run run = RunProgram({kCompiler, "-S", "frag", file.string()});
  if (!run.started) {
    problems.push_back(name + ": cannot be compiled, since " + kCompiler +
                       " (Debian's glslang-tools) is not installed");
    return;
  }
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return;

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
