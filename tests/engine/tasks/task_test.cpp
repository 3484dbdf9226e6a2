/*
 * Drives coroutine tasks by hand, frame by frame, and checks when they resume, how they end and
 * what they leave behind. A task is started directly or through RunHandler, Step then moves the
 * clock and wakes what is due, and the outcome is read through Result, Await or the log. The
 * delays count in frames of 20 ms, so a wait of 100 ms ends on the fifth Step. LiveTask::Count
 * shows that no coroutine outlives its cancellation or the shutdown of the loop.
 */
#include "engine/tasks/task.h"

#include <thread>

#include "engine/base/scope_guard.h"
#include "engine/host/frame_loop.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/main_thread.h"
#include "engine/tasks/waits.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using Tasks = Testing::EngineTest;

Task<int> AfterAFrame(int value) {
  co_await NextFrame();
  co_return value;
}

Task<> FailAfter(int milliseconds, ErrorKind kind, std::string message) {
  co_await Delay(milliseconds);
  throw Error(kind, message);
}

TEST_F(Tasks, AnAwaiterGoesOnInTheFrameInWhichItsTaskEnds) {
  // Each AfterAFrame costs one frame and CompletedTask costs none. The first Step ends the first
  // wait and must start the second in the same frame; otherwise the second Step would come too
  // early for 1 + 2 + 4 = 7.
  Task<int> sum = RunHandler([]() -> Task<int> {
    const int first = co_await AfterAFrame(1);
    co_return first + co_await AfterAFrame(2) + co_await CompletedTask(4);
  });
  Step();
  EXPECT_FALSE(sum.IsDone());
  Step();
  EXPECT_EQ(sum.Result(), 7);
}

TEST_F(Tasks, OnlyGameDelaysFollowTheTimeScale) {
  Time::SetScale(0.5F);
  const Task<> game = Delay(100);
  const Task<> unscaled = Delay(100, Clock::Unscaled);
  // At half scale a frame gives the game clock 10 ms: 100 ms of unscaled time takes 5 frames, of
  // game time 10, so the game delay still waits after 4 + 1 + 4.
  Step(4);
  EXPECT_FALSE(unscaled.IsDone());
  Step();
  EXPECT_TRUE(unscaled.IsDone());
  Step(4);
  EXPECT_FALSE(game.IsDone());
  Step();
  EXPECT_TRUE(game.IsDone());
}

TEST_F(Tasks, AForgottenTaskReportsItsFailureButNotItsCancellation) {
  CancellationSource source;
  FailAfter(20, ErrorKind::Io, "disk on fire").Forget();
  WaitUntil([] { return false; }, source.Token()).Forget();
  Task<> kept = Delay(1000, Clock::Game, source.Token());
  source.Cancel();
  Step();
  EXPECT_EQ(Logged("IoError: disk on fire"), 1);
  EXPECT_ERROR(kept.Result(), Cancelled, "");
  EXPECT_EQ(LiveTask::Count(), 0);
}

TEST_F(Tasks, WhenAllOutwaitsAFailure) {
  std::vector<Task<>> tasks;
  tasks.push_back(FailAfter(20, ErrorKind::Io, "first"));
  tasks.push_back(FailAfter(100, ErrorKind::Io, "second"));
  EXPECT_ERROR(Await(WhenAll(std::move(tasks))), Io, "first");
  // The first error is there in frame 1, but the joint task ends only with the 100 ms one, in
  // frame 5, and then reports the earlier failure.
  EXPECT_EQ(Time::Frame(), 5);
}

TEST_F(Tasks, ACompletionSourceKeepsItsFirstOutcomeForEveryTask) {
  CompletionSource<std::string> source;
  Task<std::string> early = RunHandler([&] { return source.GetTask(); });
  source.SetResult("first");
  source.SetError({ErrorKind::General, "too late"});
  EXPECT_EQ(early.Result(), "first");
  EXPECT_EQ(source.GetTask().Result(), "first");
}

TEST_F(Tasks, EveryCancellationCallbackRunsThoughOneFails) {
  CancellationSource source;
  std::vector<int> calls;
  source.Token().Register([&] { calls.push_back(1); });
  source.Token().Register([] { throw Error(ErrorKind::General, "callback"); });
  EXPECT_ERROR(source.Cancel(), General, "callback");
  // The source is already cancelled, so this callback runs at once, during registration; no second
  // Cancel follows that could run it.
  source.Token().Register([&] { calls.push_back(2); });
  EXPECT_THAT(calls, ElementsAre(1, 2));
}

TEST_F(Tasks, AHandlersCapturesOutliveItsReplacement) {
  std::function<Task<std::string>()> handler = [text =
                                                    std::string(64, 'x')]() -> Task<std::string> {
    co_await NextFrame();
    co_return text;
  };
  Task<std::string> task = RunHandler(handler);
  // A lambda coroutine reads its captures from the closure, not from its own frame. Clearing the
  // handler while the task waits destroys this closure, so RunHandler has to keep one alive until
  // the task ends.
  handler = nullptr;
  EXPECT_EQ(Await(std::move(task)), std::string(64, 'x'));
}

class Sleeper : public Component {
 public:
  Task<std::string> ReadOwnField() {
    co_await Delay(100);
    co_return field_;
  }

  Task<> TouchOwner() {
    co_await Delay(100);
    Owner().name = "changed";
  }

 private:
  std::string field_ = std::string(64, 'y');
};

TEST_F(Tasks, ATaskWhoseComponentIsDestroyedEndsSafely) {
  const Ref<Sleeper> sleeper = SceneObject::Create("sleeper")->AddComponent<Sleeper>();
  Task<std::string> reading = sleeper->ReadOwnField();
  Task<> touching = sleeper->TouchOwner();
  // Both coroutines are suspended with a bare `this`. The memory of the component must last until
  // they end, so the field stays readable, while Owner() raises an error instead of giving a
  // destroyed object.
  sleeper->Owner().Destroy();
  Step();
  EXPECT_FALSE(sleeper);
  EXPECT_EQ(Await(std::move(reading)), std::string(64, 'y'));
  EXPECT_ERROR(touching.Result(), NullReference, "has been destroyed");
}

TEST_F(Tasks, ShutdownRunsTheGuardsOfWaitingTasksAndResumesNone) {
  std::vector<std::string> seen;
  CompletionSource<> source;
  RunHandler([&]() -> Task<> {
    const ScopeGuard guard([&] { seen.emplace_back("outer guard"); });
    co_await source.GetTask();
    seen.emplace_back("resumed");
  }).Forget();
  RunHandler([&]() -> Task<> {
    // Runs when shutdown destroys this coroutine. It completes the source that the first task may
    // still be waiting for, and that must not resume it.
    const ScopeGuard guard([&] { source.SetResult(); });
    co_await Never();
  }).Forget();
  Delay(1000).Forget();

  FrameLoop::Shutdown();
  Step(100);
  EXPECT_THAT(seen, ElementsAre("outer guard"));
  EXPECT_EQ(LiveTask::Count(), 0);
}

TEST_F(Tasks, WhatAnotherThreadPostsRunsOnTheMainThread) {
  bool ranOnMain = false;
  std::thread([&] {
    EXPECT_FALSE(MainThread::IsCurrent());
    MainThread::Post([&] { ranOnMain = MainThread::IsCurrent(); });
  }).join();
  Step();
  EXPECT_TRUE(ranOnMain);
}

}  // namespace
}  // namespace Engine
