/*
 * Runs the log from its calls down to the bytes on disk. Most tests either start it as the game
 * does, with LogMgr::InitLog, or configure it with a LogFileSink whose folder and name they
 * choose, then write lines and read the files back. What reaches the console is counted with
 * Logged. The log is static and outlives a test, so the fixture closes it at the end, and it fixes
 * clock and time zone so that file names and time stamps can be compared literally.
 */
#include "boot/services/log.h"

#include <utf8.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <thread>

#include "boot/services/log_file_sink.h"
#include "boot/services/log_mgr.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"
#include "support/engine_test.h"

namespace Quarn::GameFramework {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class Logging : public Testing::EngineTest {
 public:
  // 10:00:05 is second 10 * 3600 + 5 = 36005 of the day, the number that ends the log's file name.
  static constexpr Engine::DateTime kLaunch = std::chrono::sys_days(2024y / 3 / 9) + 10h + 5s;

  Logging() {
    // Without a fixed zone the local time, and with it the file name and each time stamp, would
    // depend on the machine. The C library takes up the new value at tzset.
    setenv("TZ", "UTC", 1);
    tzset();
    host.wallClock = [] { return kLaunch; };
  }
  ~Logging() override { Log::CloseAndFlush(); }

  // The set sorts the names, so the tests can list them in order whatever order the directory
  // gives.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
      names.insert(entry.path().filename());
    }
    return names;
  }

  std::vector<std::string> Lines() const {
    return Engine::SplitLines(Engine::ReadFile(logs / "game-20240309-36005.log"));
  }

  std::shared_ptr<LogFileSink> Sink(const std::string& name) const {
    return std::make_shared<LogFileSink>(Engine::OwnFolder::Make(host.dataFolder, logs), name);
  }

  // Taken when the fixture is built, so it keeps its value when a test changes host.dataFolder
  // later.
  const Engine::Path logs = host.dataFolder / "Logs";
};

TEST_F(Logging, WritesOneFileALaunchWithItsOwnTemplate) {
  host.SetPlatform(Engine::Platform::Android);
  LogMgr::InitLog();
  // The second call must add nothing: the file below has a single APP START line.
  LogMgr::InitLog();
  Log::Debug("not on a phone");
  // The two outputs format alike but for strings, which the file puts in quotes and the console
  // does not. D2 pads 3 to 03 in both.
  Log::Warning("{Who} has {Count:D2}", "Ann", 3);
  // Without arguments the text is not read as a template, so its braces stay as they are.
  Log::Error(R"(raw {"json": 1})");
  Log::CloseAndFlush();
  Log::Error("after the end");

  EXPECT_THAT(
      Lines(),
      ElementsAre("2024-03-09 10:00:05.000 [Information] ==================== APP START "
                  R"(==================== version="1.0.0" platform=Android minLevel=Information)",
                  EndsWith(R"([Warning] "Ann" has 03)"), EndsWith(R"([Error] raw {"json": 1})")));
  EXPECT_EQ(Logged("[WRN] Ann has 03"), 1);
  EXPECT_EQ(Logged("not on a phone"), 0);
}

TEST_F(Logging, DeletesOnlyItsOwnFilesOlderThanThreeDays) {
  // Ages count back from the fixed launch time, not from the real clock, since that is the time
  // the log compares with.
  const auto plant = [&](const char* name, std::chrono::seconds age) {
    Engine::WriteFile(logs / name, "");
    std::filesystem::last_write_time(logs / name, std::chrono::file_clock::from_sys(kLaunch - age));
  };
  // One second over 72 hours is deleted, exactly 72 hours is kept. The two files of 999 hours stay
  // because one lacks the game- prefix and the other the .log ending.
  plant("game-old_001.log", 72h + 1s);
  plant("game-edge.log", 72h);
  plant("notes.log", 999h);
  plant("game-old.txt", 999h);
  LogMgr::InitLog();
  EXPECT_THAT(Files(),
              ElementsAre("game-20240309-36005.log", "game-edge.log", "game-old.txt", "notes.log"));
  EXPECT_EQ(Logged("CleanOldLogs removed 1 log file(s) older than 3 days"), 1);
}

TEST_F(Logging, AnOldLogThatCannotBeRemovedIsSkippedWithoutAWord) {
  Engine::WriteFile(logs / "game-old.log", "");
  std::filesystem::last_write_time(logs / "game-old.log",
                                   std::chrono::file_clock::from_sys(kLaunch - 999h));
  if (!Testing::SetImmutable(logs / "game-old.log", true)) {
    GTEST_SKIP() << "the file system cannot make a file fixed";
  }
  // The flag has to come off however the test ends, or the file could not be deleted afterwards.
  const Engine::ScopeGuard unfixed([&] { Testing::SetImmutable(logs / "game-old.log", false); });
  LogMgr::InitLog();
  Log::CloseAndFlush();
  EXPECT_THAT(Files(), ElementsAre("game-20240309-36005.log", "game-old.log"));
  EXPECT_THAT(Lines(), ElementsAre(HasSubstr("APP START")));
  EXPECT_EQ(Logged("CleanOldLogs"), 0);
}

TEST_F(Logging, GoesToTheConsoleAloneWhileItsFolderCannotBeMade) {
  // A plain file stands where a parent folder is needed, so making the folder fails whatever
  // rights the test runs with.
  Engine::WriteFile(folder / "file", "");
  host.dataFolder = folder / "file/data";
  LogMgr::InitLog();
  Log::Warning("on the console still");
  EXPECT_EQ(Logged("The log goes to the console only: cannot open the folder"), 1);
  EXPECT_EQ(Logged("on the console still"), 1);
}

TEST_F(Logging, WritesInTheFolderThatWasMadeWhateverTakesItsPathLater) {
  // The folder is made first and handed on as an object. After the rename its old path is a link
  // to another folder, and a sink that opened its file by path would write there.
  Engine::OwnFolder made = Engine::OwnFolder::Make(host.dataFolder, logs);
  const Engine::Path moved = host.dataFolder / "moved";
  const Engine::Path outside = folder / "outside";
  std::filesystem::create_directories(outside);
  std::filesystem::rename(logs, moved);
  std::filesystem::create_directory_symlink(outside, logs);

  Log::Configure(LogLevel::Debug, std::make_shared<LogFileSink>(std::move(made), "a.log"));
  Log::Debug("in the folder made");
  Log::CloseAndFlush();
  EXPECT_THAT(Engine::ReadFile(moved / "a.log"), EndsWith("[Debug] in the folder made\n"));
  EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(Logging, RollsOverWhenFullAndKeepsFiveFiles) {
  for (const char* name :
       {"a.log", "a_001.log", "a_002.log", "a_003.log", "a_004.log", "b_009.log"}) {
    Engine::WriteFile(logs / name, "");
  }
  // Writing resumes in the highest number, a_004, which has 50 bytes left. The line with "fits"
  // takes 24 bytes of time, 8 of level, 4 of text and a line end, 37 in all. The next needs 41
  // where 13 remain, so it opens a_005, and a.log goes as the oldest of six. b_009.log belongs to
  // another name and is not counted.
  std::filesystem::resize_file(logs / "a_004.log", LogFileSink::kFileSizeLimit - 50);
  Log::Configure(LogLevel::Debug, Sink("a.log"));
  Log::Debug("fits");
  Log::Debug("does not");
  EXPECT_THAT(Files(), ElementsAre("a_001.log", "a_002.log", "a_003.log", "a_004.log", "a_005.log",
                                   "b_009.log"));
  EXPECT_THAT(Engine::ReadFile(logs / "a_005.log"), EndsWith(".000 [Debug] does not\n"));
}

TEST_F(Logging, AFileThatCannotGrowSaysWhyOnceOnTheConsole) {
  Log::Configure(LogLevel::Debug, Sink("a.log"));
  // A limit on the size of files, which the line meets part of the way, as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Just the soft limit is lowered. An unprivileged process could not raise the hard limit again,
  // and the usual value has to come back below.
  const rlimit tight{10, usual.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  Log::Debug("meets the limit");
  Log::Debug("and again");
  // Restored before anything is checked, so that no other file written by this process meets the
  // limit. Both lines failed, yet the console is told once.
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(Logged("cannot write the log file " + (logs / "a.log").string() +
                   ": the storage has no room for it"),
            1);
}

TEST_F(Logging, CutsALineThatNoFileCouldHold) {
  std::filesystem::create_directories(logs);
  // Characters of three bytes, so that a cut at any byte could split one; and bytes that begin
  // no character, which the cut does not step back over to the start of the text.
  for (const auto& [name, piece, width] :
       {std::tuple("a", "下载", 3), std::tuple("b", "\x80", 1)}) {
    SCOPED_TRACE(name);
    const auto file = [&](const char* suffix) { return logs / (name + std::string(suffix)); };
    Log::Configure(LogLevel::Debug, Sink(name + std::string(".log")));
    Log::Debug("before");
    std::string message;
    while (message.size() < 2 * LogFileSink::kFileSizeLimit) message += piece;
    Log::Debug(message);
    Log::Debug("after");
    Log::CloseAndFlush();

    // The long line gets a file to itself: "before" stays in the first, the cut line fills _001
    // and "after" opens _002.
    for (const char* suffix : {".log", "_001.log", "_002.log"}) {
      ASSERT_TRUE(std::filesystem::exists(file(suffix))) << suffix;
      EXPECT_LE(std::filesystem::file_size(file(suffix)), LogFileSink::kFileSizeLimit) << suffix;
    }
    EXPECT_FALSE(std::filesystem::exists(file("_003.log")));
    EXPECT_THAT(Engine::ReadFile(file(".log")), EndsWith("] before\n"));
    EXPECT_THAT(Engine::ReadFile(file("_002.log")), EndsWith("] after\n"));

    const std::string line = Engine::ReadFile(file("_001.log"));
    // The 40 bytes allow for the note and for the part of a character given up at the cut. For the
    // \x80 text this is the check that matters, as stepping back over all of it would leave almost
    // nothing.
    EXPECT_GT(line.size(), LogFileSink::kFileSizeLimit - 40);
    // The first "] " closes the level, so the text starts two bytes on. The note is searched from
    // the end.
    const std::size_t start = line.find("] ") + 2;
    const std::size_t note = line.rfind(" … [");
    ASSERT_NE(note, std::string::npos);
    const std::string kept = line.substr(start, note - start);
    // A remainder would mean that a three-byte character had been split.
    EXPECT_EQ(kept.size() % width, 0);
    EXPECT_EQ(kept, message.substr(0, kept.size()));
    EXPECT_EQ(line.substr(note),
              Engine::Format(" … [{0} bytes left out]\n", message.size() - kept.size()));
  }
}

TEST_F(Logging, ALineCutAtTheLimitKeepsItsTemplateAndItsError) {
  constexpr std::size_t kLimit = LogFileSink::kFileSizeLimit;
  const std::string head = "2024-03-09 10:00:05.000 [Error] ";
  const Engine::Error small(Engine::ErrorKind::Io, "the disk is full");
  const Engine::Error large(Engine::ErrorKind::Format, std::string(kLimit, 'e'));
  struct Case {
    std::size_t messageBytes;
    const Engine::Error* error;
    bool messageCut;
    bool errorCut;
  };
  // The head has 32 bytes and the line end 1, so a message of kLimit - 33 fills a file to the last
  // byte and kLimit - 32 is the first to be cut. With an error present each part is cut on its own
  // account: a short error survives a long message whole, and a short message survives a long
  // error.
  const std::vector<Case> cases = {
      {kLimit - head.size() - 1, nullptr, false, false},  // exactly a file
      {kLimit - head.size(), nullptr, true, false},       // a byte more
      {kLimit, &small, true, false},
      {10, &large, false, true},
      {kLimit, &large, true, true},
  };
  // The text whole, or cut and followed by the number of bytes left out.
  const auto expectCutFrom = [](const std::string& text, const std::string& whole, bool cut) {
    if (!cut) {
      EXPECT_EQ(text, whole);
      return;
    }
    const std::size_t note = text.rfind(" … [");
    ASSERT_NE(note, std::string::npos);
    EXPECT_EQ(text.substr(0, note), whole.substr(0, note));
    EXPECT_EQ(text.substr(note), Engine::Format(" … [{0} bytes left out]", whole.size() - note));
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.messageBytes << (test.error ? " with an error" : ""));
    // Each case needs an empty folder, or the sink would go on from the full a.log of the case
    // before.
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    Log::Configure(LogLevel::Debug, Sink("a.log"));
    const std::string message(test.messageBytes, 'm');
    Log::Write(LogLevel::Error, message, {}, test.error);
    Log::CloseAndFlush();

    const std::string line = Engine::ReadFile(logs / "a.log");
    EXPECT_LE(line.size(), kLimit);
    EXPECT_GT(line.size(), kLimit - 64);  // what is cut leaves no more room than its note needs
    ASSERT_THAT(line, testing::StartsWith(head));
    ASSERT_THAT(line, EndsWith("\n"));
    const std::string body = line.substr(head.size(), line.size() - head.size() - 1);
    // The message holds no line break, so the first one separates it from the error. Without an
    // error find gives npos, the largest value, and min turns that into the end of the body.
    const std::size_t end = std::min(body.find('\n'), body.size());
    expectCutFrom(body.substr(0, end), message, test.messageCut);
    if (test.error) {
      ASSERT_LT(end, body.size());
      expectCutFrom(body.substr(end + 1), test.error->FullText(), test.errorCut);
    } else {
      EXPECT_EQ(end, body.size());
    }
  }
}

TEST_F(Logging, LinesOfSeveralThreadsStayWhole) {
  LogMgr::InitLog();
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([] {
      for (int i = 0; i < 50; ++i) Log::Information("from a thread");
    });
  }
  // Clearing the vector joins the threads, so all 4 * 50 = 200 lines are written before the file
  // is read. The file is not closed first, so a line has to be in it once its call returns.
  threads.clear();
  EXPECT_THAT(Lines(), testing::Contains(EndsWith(".000 [Information] from a thread")).Times(200));
}

TEST_F(Logging, TheConsoleHookKeepsWarningsAndErrorsAndTurnsExceptionsIntoFatalEvents) {
  LogMgr::InitLog();  // which sets the hook, so that what the engine says reaches the file
  Engine::Console::Log("plain line");
  Engine::Console::Warning("plain {warning}");
  Engine::Console::Error("plain error");
  Engine::Console::Exception({Engine::ErrorKind::Io, "burst"});
  Log::Warning("from the log");
  // The plain line is missing because the hook passes on warnings, errors and exceptions. The
  // exception takes three lines: the fatal event, its message and the place in this source file.
  // The Log::Warning appears once, so what the log itself prints on the console does not come back
  // through the hook.
  EXPECT_THAT(Lines(),
              ElementsAre(HasSubstr("APP START"), EndsWith("[Warning] plain {warning}"),
                          EndsWith("[Error] plain error"), EndsWith("[Fatal] FatalErr[Exception]"),
                          "Message:IoError: burst", HasSubstr("log_test.cpp"),
                          EndsWith("[Warning] from the log")));
  EXPECT_EQ(Logged("burst"), 2);
  EXPECT_EQ(Logged("plain error"), 1) << "the console has each line once";
}

TEST_F(Logging, TheWarningThatATextIsCutReachesTheFile) {
  LogMgr::InitLog();
  std::u32string codes;
  // 400 different characters in sequence, so none repeats.
  for (int i = 0; i < 400; ++i) codes.push_back(U'\u4e00' + i);  // more than a text may hold
  Spawn(Engine::Format(R"({{"name": "Screen", "components": [{{"type": "Canvas"}}], "children": [
                           {{"name": "Title", "components": [{{"type": "Label", "fontSize": 100,
                             "text": "{0}"}}]}}]}})",
                       utf8::utf32to8(codes)));
  Step();
  // The expected text stops after the first digit of the count, so any count that begins with 1
  // passes.
  EXPECT_THAT(Lines(),
              testing::Contains(HasSubstr("[Warning] The text of Screen/Title is cut after 1")));
}

}  // namespace
}  // namespace Quarn::GameFramework
