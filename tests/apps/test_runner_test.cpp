// The test binary run by hand, with many tests selected, on tests that pass, fail, crash, hang or
// skip. Those tests are disabled, so that only these runs run them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using Testing::Process;

// The environment variable with the path of the gate file. It must be set before the run starts,
// since the waiting fixture reads it from the environment that it inherits.
constexpr auto kGate = "QUARN_TEST_GATE";

TEST(RunnerFixture, DISABLED_Passes) { std::puts("a line of its own"); }

TEST(RunnerFixture, DISABLED_Fails) { ADD_FAILURE() << "the fixture's failure"; }

// abort raises SIGABRT, which is the signal 6 in the expected verdict.
TEST(RunnerFixture, DISABLED_Crashes) { std::abort(); }

TEST(RunnerFixture, DISABLED_Hangs) {
  // What it starts is stopped with it.
  Process sleeper("quarn-tests", {"--gtest_filter=RunnerSleeper.DISABLED_Sleeps",
                                  "--gtest_also_run_disabled_tests"});
  // The outer test reads this id to look for the sleeper later. The flush matters, since output to
  // a pipe is buffered and a process that is killed never writes out what its buffer holds.
  std::printf("started %d\n", sleeper.Id());
  std::fflush(stdout);
  pause();
}

// Writes ten lines a second, so the limit on silence never applies and only the limit on the whole
// time can end it. Without the flush the lines would gather in the buffer, and the test would seem
// silent.
TEST(RunnerFixture, DISABLED_Chatters) {
  for (;;) {
    std::puts("still here");
    std::fflush(stdout);
    std::this_thread::sleep_for(100ms);
  }
}

// _Exit leaves at once with code 0, before gtest reports a result. It shows that an exit code of 0
// alone does not count as a pass.
TEST(RunnerFixture, DISABLED_EndsEarly) { std::_Exit(0); }

TEST(RunnerFixture, DISABLED_Skips) { GTEST_SKIP() << "nothing to do"; }

// Says that it has arrived, then polls until the gate file exists, so the outer test decides when
// it ends.
TEST(RunnerFixture, DISABLED_WaitsAtTheGate) {
  std::puts("at the gate");
  std::fflush(stdout);
  while (!fs::exists(std::getenv(kGate))) std::this_thread::sleep_for(10ms);
}

TEST(RunnerSleeper, DISABLED_Sleeps) { pause(); }

TEST(RunnerSleeper, DISABLED_QuitsSlowly) {
  // As the player does: a signal asks it to quit, which takes a while.
  static std::atomic<bool> asked = false;
  // A lambda can serve as a signal handler only if it captures nothing, which is why the flag is
  // static.
  std::signal(SIGINT, [](int) { asked = true; });
  // Printed after the handler is set: whoever waits for this line can send SIGINT and know that it
  // will not end the process by its default action.
  std::puts("ready");
  std::fflush(stdout);
  while (!asked) std::this_thread::sleep_for(10ms);
  // Long enough for an outer test to notice if the run ends without waiting for this process.
  std::this_thread::sleep_for(1s);
}

TEST(RunnerSleeper, DISABLED_StartsOneInATemporaryFolder) {
  // mkdtemp replaces the six X in place, so from then on the string holds the name of the folder
  // that was made.
  std::string folder = fs::temp_directory_path() / "quarn-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder.data()));
  Process sleeper("quarn-tests", {"--gtest_filter=RunnerSleeper.DISABLED_QuitsSlowly",
                                  "--gtest_also_run_disabled_tests"});
  // Waits until the sleeper handles SIGINT, so that the line below also tells the outer test that
  // the signal may be sent.
  ASSERT_TRUE(sleeper.WaitForOutput("ready\n"));
  // The outer test takes this line apart by its spaces and waits for its end, ", and waits". A
  // change of wording must be made there too. The folder is left in place, since its removal is
  // what that test checks of the run.
  std::printf("started %d in %s, and waits\n", sleeper.Id(), folder.c_str());
  std::fflush(stdout);
  pause();
}

/// Whether `id` still runs: it is neither gone nor ended and waiting to be reaped.
bool Runs(pid_t id) {
  // The text looks like "42 (quarn-tests) S 1 ...". A process that is gone has no such file, so
  // the text stays empty, no bracket is found and the answer is false.
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  const std::string text(std::istreambuf_iterator<char>(stat), {});
  // Searched from the end, since a program's name may itself hold brackets and spaces.
  const std::size_t name = text.rfind(')');  // the state follows the program's name
  return name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
}

// The lines of `text` that begin with `start`, in their order and without their line breaks.
std::vector<std::string> Lines(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.starts_with(start)) lines.push_back(line);
  }
  return lines;
}

// Takes at least 16 seconds: 4 until the hanging test is killed for its silence, and 12, three
// times the timeout, until the chattering one is. The filter leaves out the test at the gate, for
// which nothing here sets the variable or makes the file. The verdicts are matched in full and in
// the order of declaration, so a new RunnerFixture test must be added to the list and to its
// counts: here 1 passes, 1 is skipped and 5 fail.
TEST(TestRunnerTest, GivesEachTestItsVerdictAndGoesOnPastAHang) {
  Process run("quarn-tests", {"--gtest_filter=RunnerFixture.*-*Gate",
                              "--gtest_also_run_disabled_tests", "--timeout=4"});
  EXPECT_EQ(run.WaitForExit(), 1);
  const std::string& output = run.Output();
  EXPECT_THAT(
      Lines(output, "["),
      testing::ElementsAre(
          "[==========] Running 7 tests, each in a process of its own that may be silent for 4 s "
          "and run for 12 s.",
          "[ RUN      ] RunnerFixture.DISABLED_Passes",
          testing::StartsWith("[       OK ] RunnerFixture.DISABLED_Passes ("),
          "[ RUN      ] RunnerFixture.DISABLED_Fails",
          testing::StartsWith("[  FAILED  ] RunnerFixture.DISABLED_Fails (exit code 1, "),
          "[ RUN      ] RunnerFixture.DISABLED_Crashes",
          testing::StartsWith("[  FAILED  ] RunnerFixture.DISABLED_Crashes (ended by signal 6, "),
          "[ RUN      ] RunnerFixture.DISABLED_Hangs",
          testing::StartsWith(
              "[  FAILED  ] RunnerFixture.DISABLED_Hangs (wrote nothing for 4 s, and was killed, "),
          "[ RUN      ] RunnerFixture.DISABLED_Chatters",
          testing::StartsWith(
              "[  FAILED  ] RunnerFixture.DISABLED_Chatters (ran for 12 s, and was killed, "),
          "[ RUN      ] RunnerFixture.DISABLED_EndsEarly",
          testing::StartsWith("[  FAILED  ] RunnerFixture.DISABLED_EndsEarly (ended without a "
                              "verdict, "),
          "[ RUN      ] RunnerFixture.DISABLED_Skips",
          testing::StartsWith("[  SKIPPED ] RunnerFixture.DISABLED_Skips ("),
          testing::StartsWith("[==========] 7 tests ran. ("), "[  PASSED  ] 1 test.",
          "[  SKIPPED ] 1 test, listed below:", "[  SKIPPED ] RunnerFixture.DISABLED_Skips",
          "[  FAILED  ] 5 tests, listed below:", "[  FAILED  ] RunnerFixture.DISABLED_Fails",
          "[  FAILED  ] RunnerFixture.DISABLED_Crashes",
          "[  FAILED  ] RunnerFixture.DISABLED_Hangs",
          "[  FAILED  ] RunnerFixture.DISABLED_Chatters",
          "[  FAILED  ] RunnerFixture.DISABLED_EndsEarly"));
  // What the tests themselves write is shown, and nothing of gtest's frame around each.
  EXPECT_THAT(output, HasSubstr("a line of its own\n"));
  EXPECT_THAT(output, HasSubstr("the fixture's failure\n"));
  EXPECT_THAT(output, HasSubstr("nothing to do\n"));
  // gtest prints this note when it runs with a filter, so its absence shows that the frame was
  // removed.
  EXPECT_THAT(output, Not(HasSubstr("Google Test filter")));

  const auto started = Lines(output, "started ");
  ASSERT_EQ(started.size(), 1u) << output;
  // Drops the 8 characters of "started ", so "started 4711" gives 4711.
  const pid_t sleeper = std::stoi(started[0].substr(8));
  // Polls for up to 10 seconds (1000 times 10 ms), since a killed process may take a moment to
  // vanish after the run has ended.
  for (int i = 0; i < 1000 && Runs(sleeper); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(Runs(sleeper)) << "what the hanging test started still runs";
}

TEST(TestRunnerTest, ShowsATestsOutputBeforeItEnds) {
  // The process id in the name keeps test runs at the same time from opening each other's gates.
  const fs::path gate = fs::temp_directory_path() / ("gate-" + std::to_string(getpid()));
  setenv(kGate, gate.c_str(), 1);
  Process run("quarn-tests", {"--gtest_filter=RunnerFixture.*Gate:RunnerFixture.*Passes",
                              "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(run.WaitForOutput("at the gate\n")) << run.Output();
  // A verdict puts " (" and the time after the test's name. None is there yet, so the output
  // arrived while the test was still running.
  EXPECT_THAT(run.Output(), Not(HasSubstr("WaitsAtTheGate (")));
  // Creates the empty file and closes it at once, which opens the gate.
  std::ofstream{gate};
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  fs::remove(gate);
  EXPECT_THAT(run.Output(), HasSubstr("[       OK ] RunnerFixture.DISABLED_WaitsAtTheGate ("));
}

TEST(TestRunnerTest, ReportsDisabledTestsAsGtestDoesAndRunsNone) {
  Process run("quarn-tests", {"--gtest_filter=RunnerFixture.*:RunnerSleeper.*"});
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  EXPECT_THAT(run.Output(), Not(HasSubstr("[ RUN")));
  EXPECT_THAT(run.Output(), HasSubstr("[ DISABLED ] RunnerFixture.DISABLED_Hangs\n"));
  EXPECT_THAT(run.Output(), HasSubstr("[==========] 0 tests ran."));
  // The 8 tests of RunnerFixture and the 3 of RunnerSleeper. Adding one to either suite changes
  // this number.
  EXPECT_THAT(run.Output(), HasSubstr("\n  YOU HAVE 11 DISABLED TESTS\n"));
}

TEST(TestRunnerTest, ASignalToTheRunAloneEndsWhatTheTestStartedAndItsTemporaryFolder) {
  Process run("quarn-tests", {"--gtest_filter=RunnerSleeper.*Folder",
                              "--gtest_also_run_disabled_tests", "--timeout=8"});
  ASSERT_TRUE(run.WaitForOutput(", and waits\n")) << run.Output();
  // From "started 4711 in /tmp/quarn-test-Ab12Cd, and waits" this reads 4711, then "in", then the
  // folder with its comma. It relies on a temporary path without spaces.
  std::istringstream started(Lines(run.Output(), "started ").at(0).substr(8));
  pid_t sleeper = 0;
  std::string in, folder;
  started >> sleeper >> in >> folder;
  folder.pop_back();  // its comma
  // Without this, the check below that the folder is gone could pass because the name was read
  // wrongly.
  ASSERT_TRUE(fs::is_directory(folder)) << folder;

  const auto signalled = std::chrono::steady_clock::now();
  run.Signal(SIGINT);
  // A run ended by a signal exits as a shell reports it: 128 + 2 = 130 for SIGINT.
  EXPECT_EQ(run.WaitForExit(), 128 + SIGINT) << run.Output();
  // The sleeper takes a second to quit once it has the signal. Without it, the test would be
  // killed for its silence after eight, and the sleeper after ten more.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, 5s) << "the signal did not reach it";
  // Checked once and without polling, unlike after the hanging test: the run has to wait for the
  // sleeper's end before it exits itself.
  EXPECT_FALSE(Runs(sleeper)) << "what the test started outlives the run";
  EXPECT_FALSE(fs::exists(folder)) << "the test's temporary folder outlives the run";
  EXPECT_THAT(run.Output(),
              HasSubstr("[  FAILED  ] RunnerSleeper.DISABLED_StartsOneInATemporaryFolder "
                        "(ended by signal 2, "));
}

TEST(TestRunnerTest, RepeatsAndShufflesTheWholeRunByTheSeed) {
  // Runs three tests twice with a seed and returns the order in which they started. The exit code
  // is 1 because one of the three fails. The second round uses the next seed, so "7" is followed
  // by a note that names 8.
  const auto order = [](const std::string& seed) {
    Process run("quarn-tests", {"--gtest_filter=RunnerFixture.*Passes:RunnerFixture.*Skips:"
                                "RunnerFixture.*Fails",
                                "--gtest_also_run_disabled_tests", "--gtest_repeat=2",
                                "--gtest_shuffle", "--gtest_random_seed=" + seed});
    EXPECT_EQ(run.WaitForExit(), 1) << run.Output();
    EXPECT_THAT(run.Output(), HasSubstr("Repeating all tests (iteration 2) . . ."));
    EXPECT_THAT(run.Output(), HasSubstr("Note: Randomizing tests' orders with a seed of " +
                                        std::to_string(std::stoi(seed) + 1) + " ."));
    return Lines(run.Output(), "[ RUN");
  };
  const auto first = order("7");
  // Three tests in each of two rounds.
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(order("7"), first);
  std::vector<std::vector<std::string>> others;
  // Two rounds of three tests have only 6 * 6 = 36 orders, so one other seed might happen to give
  // the same one. It is enough that one of the three differs.
  for (const char* seed : {"1", "2", "3"}) others.push_back(order(seed));
  EXPECT_THAT(others, testing::Contains(Not(first))) << "no seed changes the order";
}

TEST(TestRunnerTest, ItsHelpFollowsGtestsWithTheProcessOfEachTestAndItsLimit) {
  Process help("quarn-tests", {"--help"});
  EXPECT_EQ(help.WaitForExit(), 0);
  EXPECT_THAT(help.Output(), HasSubstr("--gtest_filter=POSITIVE_PATTERNS"));
  EXPECT_THAT(help.Output(), HasSubstr("each selected test runs in a child process"));
  EXPECT_THAT(help.Output(),
              HasSubstr("--timeout=SECONDS\n      Kill a test that writes nothing for this long, "
                        "from 1 to 86400; 300 by default."));
  EXPECT_THAT(help.Output(), Not(HasSubstr("[ RUN")));
}

TEST(TestRunnerTest, RefusesWhatItCannotDo) {
  struct Case {
    std::string argument;
    std::string message;
  };
  const fs::path report = fs::temp_directory_path() / ("report-" + std::to_string(getpid()));
  // The numbers cover one below the range, one with a unit after it, and one too large for 64
  // bits, which must be refused and not wrap round into the range.
  for (const Case& refused : {
           Case{"--gtest_output=xml:" + report.string(), "--output-junit FILE"},
           Case{"--timeout=0", "--timeout=0 wants a whole number of seconds from 1 to 86400"},
           Case{"--timeout=1m", "--timeout=1m wants a whole number"},
           Case{"--timeout=99999999999999999999", "wants a whole number"},
       }) {
    Process run("quarn-tests", {"--gtest_filter=RunnerFixture.*", refused.argument});
    EXPECT_EQ(run.WaitForExit(), 1) << refused.argument;
    EXPECT_THAT(run.Output(), HasSubstr(refused.message));
    EXPECT_THAT(run.Output(), Not(HasSubstr("[ RUN")));
  }
  // The refused argument named this path, and nothing may have been written there.
  EXPECT_FALSE(fs::exists(report));
}

}  // namespace
