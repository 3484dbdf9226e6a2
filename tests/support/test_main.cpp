// The tests' main. Each test expects a process of its own, as CTest gives it: the log, the host and
// the services are set up once per process. So when more than one test is selected, each of them
// runs in a child process of this program, with a filter that selects only that test. Its output
// is shown as it comes, without the frame that gtest puts around one test. A test that writes
// nothing for --timeout=SECONDS (300 by default), or runs for three times that long, is killed with
// the processes that it started, and the run goes on with the next test. A signal that ends the run
// reaches the test's process and what it started, the run waits for them, and then removes the
// temporary folder that it gave them. A run of one test, a listing and the help stay in this
// process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/error.h"
#include "support/process.h"

namespace {

using namespace std::chrono;

constexpr seconds kDefaultSilence{300};
constexpr int kLifetimeInSilences = 3;
constexpr long long kLongestSilence = 86'400;
constexpr std::string_view kLimitFlag = "--timeout=";
constexpr int kMaxRandomSeed = 99'999;  // gtest's range of seeds
/// How long what a test started may take to end once a signal has ended the run.
constexpr seconds kLastWords{10};

struct Test {
  std::string suite;
  std::string name;

  std::string FullName() const { return suite + "." + name; }
  bool Disabled() const {
    const auto disabled = [](std::string_view part) {
      return part.starts_with("DISABLED_") || part.find("/DISABLED_") != std::string_view::npos;
    };
    return disabled(suite) || disabled(name);
  }
};

struct Run {
  seconds silence = kDefaultSilence;  // a test that writes nothing for this long is killed
  std::vector<std::string> passed;    // the arguments that each test's process is given as well
};

/// The process of the test that runs now, whose group a signal that ends the run reaches too.
std::atomic<pid_t> g_child{0};
/// The signal that ends the run, once one has come.
std::atomic<int> g_stop{0};

void PassOn(int signal) {
  g_stop = signal;
  if (const pid_t child = g_child.load(); child > 0) kill(-child, signal);
}

/// The folder that the tests' processes are given for their temporary files.
std::filesystem::path g_temporary;

void MakeTemporaryFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "quarn-run-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("the run's temporary folder");
    std::exit(EXIT_FAILURE);
  }
  g_temporary = pattern;
  setenv("TMPDIR", pattern.c_str(), 1);
}

void RemoveTemporaryFolder() {
  std::error_code ignored;
  if (!g_temporary.empty()) std::filesystem::remove_all(g_temporary, ignored);
}

/// The processes that are this one's children, those that it took in once their parent ended
/// among them.
std::vector<pid_t> Children() {
  std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; list >> child;) children.push_back(child);
  return children;
}

/// Gives `child` the signal, and its group too unless that is this process's own.
void SignalWithItsGroup(pid_t child, int signal) {
  const pid_t group = getpgid(child);
  kill(group > 0 && group != getpgrp() ? -group : child, signal);
}

/// Once a test's process has ended, what it started that still runs has become this process's
/// child. After a signal each of them, and its group, has it as well, and is waited for; those
/// that outlive `kLastWords` are killed, with whatever they started in turn.
void AwaitWhatTheTestStarted(int signal) {
  for (const pid_t child : Children()) SignalWithItsGroup(child, signal);
  const auto end = steady_clock::now() + kLastWords;
  while (waitpid(-1, nullptr, WNOHANG) >= 0 && steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  for (std::vector<pid_t> left; !(left = Children()).empty();) {
    for (const pid_t child : left) SignalWithItsGroup(child, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
}

/// Ends the run as the signal that came would have, once everything that it started has ended.
void EndIfStopped() {
  const int signal = g_stop.load();
  if (signal == 0) return;
  AwaitWhatTheTestStarted(signal);
  RemoveTemporaryFolder();
  std::fflush(stdout);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

/// Between tests, reaps what an earlier one left behind and has ended since.
void ReapEnded() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

std::string Count(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

/// Whether `argument` sets the gtest flag `name`: "--gtest_repeat=3", "--gtest_shuffle".
bool SetsFlag(std::string_view argument, std::string_view name) {
  constexpr std::string_view prefix = "--gtest_";
  if (!argument.starts_with(prefix)) return false;
  argument.remove_prefix(prefix.size());
  return argument.starts_with(name) &&
         (argument.size() == name.size() || argument[name.size()] == '=');
}

/// Whether what gtest left of the arguments asks for its help, which it has then printed.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h" || argument == "-?" || argument == "/?") {
      return true;
    }
    for (const std::string_view prefix : {"--gtest", "-gtest", "/gtest"}) {
      if (argument.starts_with(prefix) &&
          !argument.starts_with(std::string(prefix) + "_internal_")) {
        return true;
      }
    }
  }
  return false;
}

/// This program, even once a build has replaced its file.
constexpr auto kSelf = "/proc/self/exe";

Testing::Process::Options Bounded(const Run& run) {
  return {.silence = run.silence,
          .lifetime = run.silence * kLifetimeInSilences,
          .display = true,
          .group = true};
}

/// Makes `child` the process that a signal reaches, even one that came while it was started.
void Follow(const Testing::Process& child) {
  g_child = child.Id();
  if (const int signal = g_stop.load(); signal != 0) kill(-child.Id(), signal);
}

/// The tests that `arguments` select, as the listing gives them.
std::vector<Test> SelectedTests(const Run& run, const std::vector<std::string>& arguments) {
  std::vector<std::string> listing = arguments;
  listing.emplace_back("--gtest_list_tests");
  Testing::Process lister(kSelf, listing, Bounded(run));
  Follow(lister);
  const int exitCode = lister.WaitForExit();
  g_child = 0;
  EndIfStopped();
  if (exitCode != 0 || lister.PassedLimit() != Testing::Process::Limit::None) {
    std::fputs(lister.Output().c_str(), stderr);
    std::fprintf(stderr, "The listing of the tests failed.\n");
    RemoveTemporaryFolder();
    std::exit(EXIT_FAILURE);
  }
  std::vector<Test> tests;
  std::string suite;
  std::string_view rest = lister.Output();
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    line = line.substr(0, line.find("  #"));  // a parameter's or a type's comment
    if (line.empty()) continue;
    if (line.front() != ' ') {
      suite = line.substr(0, line.size() - 1);  // without its final '.'
    } else {
      tests.push_back({suite, std::string(line.substr(line.find_first_not_of(' ')))});
    }
  }
  return tests;
}

/// Shows what one test's process writes, line by line as it comes, leaving out the frame that
/// gtest puts around the test and its verdict, which the run gives in its own words.
class TestOutput {
 public:
  explicit TestOutput(std::string test) : test_(std::move(test)) {}

  void Add(std::string_view text) {
    pending_ += text;
    std::size_t start = 0;
    for (std::size_t end = 0; (end = pending_.find('\n', start)) != std::string::npos;
         start = end + 1) {
      Show(std::string_view(pending_).substr(start, end - start));
    }
    pending_.erase(0, start);
    if (pending_.size() > kLongestLine) Finish();
    std::fflush(stdout);
  }

  /// Shows the rest, which did not end its line.
  void Finish() {
    if (!pending_.empty()) Show(pending_);
    pending_.clear();
  }

  bool Passed() const { return passed_; }
  bool Skipped() const { return skipped_; }

 private:
  static constexpr std::size_t kLongestLine = 65'536;

  void Show(std::string_view line) {
    passed_ = passed_ || IsVerdict(line, "[       OK ] ");
    skipped_ = skipped_ || IsVerdict(line, "[  SKIPPED ] ");
    ended_ = ended_ || passed_ || skipped_ || IsVerdict(line, "[  FAILED  ] ");
    if (IsFrame(line)) return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }

  bool IsVerdict(std::string_view line, std::string_view tag) const {
    if (!line.starts_with(tag)) return false;
    line.remove_prefix(tag.size());
    return line == test_ || line.starts_with(test_ + " (");
  }

  bool IsFrame(std::string_view line) {
    static constexpr std::string_view kTags[] = {
        "[==========]", "[----------]", "[ RUN      ]",
        "[       OK ]", "[  FAILED  ]", "[  SKIPPED ]",
        "[  PASSED  ]", "[ DISABLED ]", "Note: Google Test filter = "};
    if (std::ranges::any_of(kTags, [&](std::string_view tag) { return line.starts_with(tag); })) {
      return true;
    }
    // What gtest writes once the test has its verdict: the count of failures, and blank lines.
    return ended_ && (line.empty() || line.ends_with(" FAILED TEST"));
  }

  std::string test_;
  std::string pending_;
  bool passed_ = false;
  bool skipped_ = false;
  bool ended_ = false;  // the test has its verdict
};

enum class Verdict { Passed, Skipped, Failed };

/// Runs `test` in a process of its own, showing its output, and gives its verdict.
Verdict RunAlone(const Run& run, const Test& test) {
  const std::string name = test.FullName();
  std::printf("[ RUN      ] %s\n", name.c_str());
  std::fflush(stdout);
  std::vector<std::string> own = run.passed;
  for (const char* flag :
       {"--gtest_repeat=1", "--gtest_shuffle=0", "--gtest_brief=0", "--gtest_color=no"}) {
    own.emplace_back(flag);
  }
  own.push_back("--gtest_filter=" + name);

  const auto start = steady_clock::now();
  std::string failure;
  TestOutput output(name);
  try {
    Testing::Process child(kSelf, own, Bounded(run));
    Follow(child);
    while (child.ReadMore()) output.Add(child.TakeOutput());
    output.Finish();
    const int exitCode = child.WaitForExit();
    g_child = 0;
    if (const auto limit = child.PassedLimit(); limit != Testing::Process::Limit::None) {
      const bool silent = limit == Testing::Process::Limit::Silence;
      const auto limitSeconds = silent ? run.silence : run.silence * kLifetimeInSilences;
      failure = std::string(silent ? "wrote nothing for " : "ran for ") +
                std::to_string(limitSeconds.count()) + " s, and was killed";
    } else if (exitCode > 128 && exitCode < 128 + NSIG) {
      failure =
          "ended by signal " + std::to_string(exitCode - 128) + ", " + strsignal(exitCode - 128);
    } else if (exitCode != 0) {
      failure = "exit code " + std::to_string(exitCode);
    } else if (!output.Passed() && !output.Skipped()) {
      failure = "ended without a verdict";
    }
  } catch (const Engine::Error& error) {
    g_child = 0;
    failure = error.what();
  }
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();

  if (!failure.empty()) {
    std::printf("[  FAILED  ] %s (%s, %lld ms)\n", name.c_str(), failure.c_str(),
                static_cast<long long>(ms));
  } else {
    std::printf("%s %s (%lld ms)\n", output.Skipped() ? "[  SKIPPED ]" : "[       OK ]",
                name.c_str(), static_cast<long long>(ms));
  }
  std::fflush(stdout);
  EndIfStopped();
  ReapEnded();
  return !failure.empty() ? Verdict::Failed : output.Skipped() ? Verdict::Skipped : Verdict::Passed;
}

/// Runs each of `tests` on its own, in their order, and answers whether none failed.
bool RunEachOnce(const Run& run, const std::vector<Test>& tests) {
  const bool alsoDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
  const std::size_t disabled =
      alsoDisabled ? 0
                   : std::ranges::count_if(tests, [](const Test& test) { return test.Disabled(); });
  std::printf(
      "[==========] Running %s, each in a process of its own that may be silent for "
      "%lld s and run for %lld s.\n",
      Count(tests.size() - disabled, "test").c_str(), static_cast<long long>(run.silence.count()),
      static_cast<long long>(run.silence.count() * kLifetimeInSilences));
  const auto start = steady_clock::now();
  std::map<Verdict, std::vector<std::string>> verdicts;
  for (const Test& test : tests) {
    if (test.Disabled() && !alsoDisabled) {
      std::printf("[ DISABLED ] %s\n", test.FullName().c_str());
    } else {
      verdicts[RunAlone(run, test)].push_back(test.FullName());
    }
  }
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();

  const std::vector<std::string>& skipped = verdicts[Verdict::Skipped];
  const std::vector<std::string>& failed = verdicts[Verdict::Failed];
  std::printf("[==========] %s ran. (%lld ms total)\n",
              Count(tests.size() - disabled, "test").c_str(), static_cast<long long>(ms));
  std::printf("[  PASSED  ] %s.\n", Count(verdicts[Verdict::Passed].size(), "test").c_str());
  if (!skipped.empty()) {
    std::printf("[  SKIPPED ] %s, listed below:\n", Count(skipped.size(), "test").c_str());
    for (const std::string& test : skipped) std::printf("[  SKIPPED ] %s\n", test.c_str());
  }
  if (!failed.empty()) {
    std::printf("[  FAILED  ] %s, listed below:\n", Count(failed.size(), "test").c_str());
    for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
    std::printf("\n%2zu FAILED TEST%s\n", failed.size(), failed.size() == 1 ? "" : "S");
  }
  if (disabled > 0) {
    if (failed.empty()) std::printf("\n");
    std::printf("  YOU HAVE %zu DISABLED TEST%s\n\n", disabled, disabled == 1 ? "" : "S");
  }
  std::fflush(stdout);
  return failed.empty();
}

/// Puts the suites in a random order, and the tests of each suite, as gtest's shuffle does.
void Shuffle(std::vector<Test>& tests, int seed) {
  std::vector<std::vector<Test>> suites;
  for (Test& test : tests) {
    if (suites.empty() || suites.back().front().suite != test.suite) suites.emplace_back();
    suites.back().push_back(std::move(test));
  }
  std::mt19937 random(static_cast<unsigned>(seed));
  std::ranges::shuffle(suites, random);
  tests.clear();
  for (std::vector<Test>& suite : suites) {
    std::ranges::shuffle(suite, random);
    std::ranges::move(suite, std::back_inserter(tests));
  }
}

int FirstSeed() {
  const auto flag = static_cast<unsigned>(GTEST_FLAG_GET(random_seed));
  const auto raw =
      flag != 0 ? flag
                : static_cast<unsigned>(
                      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  return static_cast<int>((raw - 1U) % kMaxRandomSeed) + 1;
}

/// Reads the run's own flag, and what the tests' processes are given.
Run ReadRun(const std::vector<std::string>& arguments) {
  Run run;
  for (const std::string& argument : arguments) {
    if (argument.starts_with(kLimitFlag)) {
      const std::string_view value = std::string_view(argument).substr(kLimitFlag.size());
      long long limit = 0;
      const auto [end, error] = std::from_chars(value.begin(), value.end(), limit);
      if (error != std::errc() || end != value.end() || limit < 1 || limit > kLongestSilence) {
        std::fprintf(stderr, "%s wants a whole number of seconds from 1 to %lld.\n",
                     argument.c_str(), kLongestSilence);
        std::exit(EXIT_FAILURE);
      }
      run.silence = seconds(limit);
    } else if (!SetsFlag(argument, "filter") && !SetsFlag(argument, "repeat") &&
               !SetsFlag(argument, "shuffle") && !SetsFlag(argument, "random_seed")) {
      run.passed.push_back(argument);
    }
  }
  return run;
}

/// Runs each selected test on its own, as often as asked, and answers the run's exit code.
int RunEachAlone(const std::vector<std::string>& arguments) {
  if (!GTEST_FLAG_GET(output).empty()) {
    std::fprintf(stderr,
                 "--gtest_output needs a run of one test: each of many runs in a process of its "
                 "own, which would write the file over. For a report of many, give CTest "
                 "--output-junit FILE.\n");
    return EXIT_FAILURE;
  }
  const Run run = ReadRun(arguments);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, PassOn);
  // What a test starts comes to this process once the test's own has ended, to be waited for.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  MakeTemporaryFolder();
  std::vector<Test> tests = SelectedTests(run, arguments);

  const int repeat = GTEST_FLAG_GET(repeat);
  const bool shuffle = GTEST_FLAG_GET(shuffle);
  int seed = FirstSeed();
  bool passed = true;
  for (int iteration = 1; repeat < 0 || iteration <= repeat; ++iteration) {
    if (repeat != 1) std::printf("\nRepeating all tests (iteration %d) . . .\n\n", iteration);
    if (shuffle) {
      std::printf("Note: Randomizing tests' orders with a seed of %d .\n", seed);
      Shuffle(tests, seed);
      seed = seed == kMaxRandomSeed ? 1 : seed + 1;
    }
    passed = RunEachOnce(run, tests) && passed;
  }
  RemoveTemporaryFolder();
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// What this program adds to gtest's help, which it follows.
void PrintOwnHelp() {
  std::printf(
      "\n"
      "Each test in a process of its own:\n"
      "  Unless the filter names a single test, each selected test runs in a child process\n"
      "  with a filter of its own, as CTest runs it, and its output is shown as it comes.\n"
      "  A test that writes nothing for the limit below, or runs for three times as long, is\n"
      "  killed with the processes that it started, and the run goes on with the next test.\n"
      "  Ctrl-C reaches the test and what it started, and the run waits for them before it\n"
      "  ends and removes the temporary folder that it gave them.\n"
      "\n"
      "  --timeout=SECONDS\n"
      "      Kill a test that writes nothing for this long, from 1 to %lld; %lld by default.\n"
      "\n"
      "  --gtest_repeat and --gtest_shuffle act on the whole run. --gtest_output needs a run of\n"
      "  one test; for a report on many, give CTest --output-junit FILE.\n",
      kLongestSilence, static_cast<long long>(kDefaultSilence.count()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  testing::InitGoogleMock(&argc, argv);
  // A run of one test is already alone, and so is each child of a run of many.
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool one = !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
  if (AsksForHelp(argc, argv)) {
    PrintOwnHelp();
    return RUN_ALL_TESTS();
  }
  if (one || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  return RunEachAlone(arguments);
}
