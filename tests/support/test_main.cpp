// The tests' main. Each test expects a process of its own, as CTest gives it: the log, the host and
// the services are set up once per process. So when more than one test is selected, each of them
// runs in a child process of this program, with a filter that selects only that test, and its
// output is shown when it fails. A run of one test, and a listing, stay in this process.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Outcome {
  int exitCode = 0;
  std::string output;
};

/// Runs this program again with `arguments`, and collects what it writes.
Outcome RunSelf(std::vector<std::string> arguments) {
  std::string self = "/proc/self/exe";
  std::vector<char*> argv = {self.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return {127, "no pipe for a test's process\n"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  pid_t child = 0;
  const int failure = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);

  Outcome outcome;
  std::array<char, 65'536> buffer{};
  for (ssize_t count = 0; (count = read(ends[0], buffer.data(), buffer.size())) != 0;) {
    if (count > 0) outcome.output.append(buffer.data(), count);
    if (count < 0 && errno != EINTR) break;
  }
  close(ends[0]);
  if (failure != 0) return {127, "could not start a test's process\n"};

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

/// The full names of the tests that `arguments` select, as the listing gives them.
std::vector<std::string> SelectedTests(const std::vector<std::string>& arguments) {
  std::vector<std::string> listing = arguments;
  listing.emplace_back("--gtest_list_tests");
  const Outcome listed = RunSelf(listing);
  if (listed.exitCode != 0) {
    std::fputs(listed.output.c_str(), stderr);
    std::exit(listed.exitCode);
  }
  std::vector<std::string> names;
  std::string suite;
  std::string_view rest = listed.output;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    line = line.substr(0, line.find("  #"));  // a parameter's or a type's comment
    if (line.empty()) continue;
    if (line.front() != ' ') {
      suite = line;
    } else {
      names.push_back(suite + std::string(line.substr(line.find_first_not_of(' '))));
    }
  }
  return names;
}

/// Runs each test on its own, and answers the exit code of the whole run.
int RunEachAlone(const std::vector<std::string>& arguments) {
  std::vector<std::string> passed;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--gtest_filter=")) passed.push_back(argument);
  }
  const std::vector<std::string> tests = SelectedTests(arguments);
  std::printf("[==========] Running %zu tests, each in a process of its own.\n", tests.size());
  std::vector<std::string> failed;
  for (const std::string& test : tests) {
    std::printf("[ RUN      ] %s\n", test.c_str());
    std::fflush(stdout);
    std::vector<std::string> own = passed;
    own.push_back("--gtest_filter=" + test);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunSelf(own);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (outcome.exitCode == 0) {
      std::printf("[       OK ] %s (%lld ms)\n", test.c_str(), static_cast<long long>(ms));
    } else {
      std::fputs(outcome.output.c_str(), stdout);
      std::printf("[  FAILED  ] %s (exit code %d, %lld ms)\n", test.c_str(), outcome.exitCode,
                  static_cast<long long>(ms));
      failed.push_back(test);
    }
    std::fflush(stdout);
  }
  std::printf("[==========] %zu tests ran.\n[  PASSED  ] %zu tests.\n", tests.size(),
              tests.size() - failed.size());
  if (failed.empty()) return EXIT_SUCCESS;
  std::printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
  for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  testing::InitGoogleMock(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // A run of one test is already alone, and so is each child of a run of many.
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool one = !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
  return one ? RUN_ALL_TESTS() : RunEachAlone(arguments);
}
