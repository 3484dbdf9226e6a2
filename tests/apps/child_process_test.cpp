/*
 * Runs real programs through RunChild and checks their output, their success and the sentence that
 * Failure makes of their end. Failure is given the same limits as the run, because its sentence
 * quotes them, as in "more than 0.5 s". The tests need `cat`, `ls`, `sh` and a mounted /proc.
 */
#include "content/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/base/text.h"

namespace {

using namespace Quarn::Content;
using Clock = std::chrono::steady_clock;

TEST(ChildProcessTest, GivesAndTakesMoreThanAPipeHoldsWithoutStalling) {
  // Both ways at once: a child that is not read from stops writing, and then stops reading.
  const std::string input(8 << 20, 'x');
  const ChildResult result = RunChild({"cat"}, input, {});
  EXPECT_TRUE(result.Succeeded()) << result.errors;
  EXPECT_EQ(result.output.size(), input.size());
}

TEST(ChildProcessTest, LeavesNoDescriptorOfItsOwnToTheChild) {
  const int open = ::open("/dev/null", O_RDONLY);  // without O_CLOEXEC, as a library might
  ASSERT_GE(open, 0);
  const ChildResult result = RunChild({"ls", "/proc/self/fd"}, "", {});
  // Closed only after the run, since the descriptor must be open while the child starts.
  close(open);
  ASSERT_TRUE(result.Succeeded()) << result.errors;
  // The three standard ones, and the one with which ls reads the folder.
  EXPECT_EQ(Engine::SplitLines(Engine::Trim(result.output)),
            (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(ChildProcessTest, StopsAChildAndItsGroupPastTheClock) {
  ChildLimits limits;
  limits.seconds = 0.5;
  const Clock::time_point start = Clock::now();
  // The shell prints the id of its background sleep, which the test needs later, and `wait` keeps
  // the shell itself alive past the limit.
  const ChildResult result = RunChild({"sh", "-c", "sleep 30 & echo $!; wait"}, "", limits);
  // Five seconds leave room for a slow machine, yet are far below the 30 s of the sleep.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(result.stoppedByClock);
  EXPECT_EQ(result.Failure("drawing it", limits), "drawing it took more than 0.5 s");
  // The sleep that it started has gone as well, or is only waiting to be reaped.
  const std::string grandchild = Engine::Trim(result.output);
  ASSERT_FALSE(grandchild.empty());
  std::ifstream stat("/proc/" + grandchild + "/stat");
  std::string pid, name, state;
  // Up to 100 looks, 10 ms apart, give the sleep about a second to go. The name "(sleep)" holds no
  // blank, so the third word is the state. Once the process is gone the file cannot be read, which
  // ends the loop too.
  for (int tries = 0; tries < 100 && stat >> pid >> name >> state && state != "Z"; ++tries) {
    usleep(10'000);
    stat = std::ifstream("/proc/" + grandchild + "/stat");
  }
  EXPECT_TRUE(!stat || state == "Z") << "the grandchild still runs: " << state;
}

TEST(ChildProcessTest, SaysWhyAChildFailed) {
  ChildLimits limits;
  limits.cpuSeconds = 1;
  struct Case {
    std::vector<std::string> arguments;
    std::string failure;
  };
  // Only the endless loop meets the limit on processor time. What a child wrote to its error
  // stream is its failure; the exit code is told when it wrote nothing.
  const Case cases[] = {
      {{"sh", "-c", "while :; do :; done"}, "compiling it took more than 1 s of the processor"},
      {{"sh", "-c", "kill -SEGV $$"}, "compiling it ended with signal 11 (Segmentation fault)"},
      {{"sh", "-c", "echo 'line 3: no such thing' >&2; exit 1"}, "line 3: no such thing"},
      {{"sh", "-c", "exit 3"}, "compiling it failed with exit code 3"},
      {{"quarn-no-such-program"}, "compiling it could not start: No such file or directory"},
  };
  for (const Case& each : cases) {
    const ChildResult result = RunChild(each.arguments, "", limits);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Failure("compiling it", limits), each.failure) << each.arguments.back();
  }
}

TEST(ChildProcessTest, StopsAChildThatWritesMoreThanIsKept) {
  ChildLimits limits;
  // 1 << 20 bytes is the 1 MiB of the message. /dev/zero has no end, so `cat` would not stop by
  // itself.
  limits.outputKept = 1 << 20;
  const ChildResult result = RunChild({"cat", "/dev/zero"}, "", limits);
  EXPECT_FALSE(result.Succeeded());
  EXPECT_EQ(result.Failure("drawing it", limits), "it wrote more than 1 MiB");
}

}  // namespace
