#include "boot/devtools/auto_test_bridge.h"
#include "boot/devtools/auto_test_device_trigger.h"
#include "engine/base/text.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class AutoTestTest : public Testing::EngineTest {
 protected:
  AutoTestTest() { AutoTestDeviceTrigger::Install(); }
  ~AutoTestTest() override {
    AutoTestBridge::RunScript = nullptr;
    AutoTestBridge::Poll = nullptr;
    AutoTestBridge::Stop = nullptr;
  }

  void SetHooks() {
    AutoTestBridge::RunScript = [this](const std::string& script) {
      received = script;
      return script.starts_with("bad") ? "ERR bad" : "OK";
    };
    AutoTestBridge::Poll = [this] { return status; };
    AutoTestBridge::Stop = [this] { status = "a Stopped \n Running "; };
  }

  /// Answers the status file a little more than a second later.
  std::string Drop(const std::string& file, const std::string& text = "") {
    WriteFile(dir / file, text);
    return StatusAfter(1.1);
  }

  std::string StatusAfter(double seconds) {
    StepSeconds(seconds);
    return ReadFile(dir / "status.txt");
  }

  Path dir = host.dataFolder / "autotest";
  std::string received;
  std::string status = "a Running 1";
};

TEST_F(AutoTestTest, WritesTheStatusOnlyWhileAScriptRuns) {
  EXPECT_THAT(Drop("run.txt", "go"), testing::EndsWith("要登录流程初始化之后才有)"));
  SetHooks();
  Drop("run.txt", "bad");
  EXPECT_EQ(StatusAfter(3), "ERR bad");

  EXPECT_EQ(Drop("run.txt", "go\r\non"), "OK");
  EXPECT_EQ(received, "go\r\non");
  EXPECT_EQ(StatusAfter(2.1), "a Running 1");
  Drop("abort.txt");
  EXPECT_EQ(StatusAfter(2.1), status);
  status = "later";
  EXPECT_NE(StatusAfter(5), status);
}

TEST_F(AutoTestTest, ExpandsIncludesFiveLevelsDeep) {
  SetHooks();
  WriteFile(dir / "part", "p\r\n");
  Drop("run.txt", " a \r\n  include  part \r\ninclude none");
  EXPECT_EQ(received, " a \nlog ---- include part ----\np\r\n\nlog !! include 找不到文件: " +
                          (dir / "none").string() + "\n");

  WriteFile(dir / "self", "copy\ninclude self");
  Drop("run.txt", "include self");
  EXPECT_EQ(std::ranges::count(SplitLines(received), "copy"), 6);
  EXPECT_EQ(std::ranges::count(SplitLines(received), "include self"), 1);

  // What a script includes is the host's: a folder is not found and stays, a file outside is read.
  WriteFile(dir / "notes/inside", "kept");
  const Path outside = folder / "outside.txt";
  WriteFile(outside, "o");
  Drop("run.txt", "include notes\ninclude " + outside.string());
  EXPECT_EQ(received, "log !! include 找不到文件: " + (dir / "notes").string() +
                          "\nlog ---- include " + outside.string() + " ----\no\n");
  EXPECT_EQ(ReadFile(dir / "notes/inside"), "kept");
}

TEST_F(AutoTestTest, AFailingHookOrAVanishedFolderIsOnlyAWarning) {
  SetHooks();
  AutoTestBridge::Poll = []() -> std::string { throw Error(ErrorKind::General, "lost"); };
  Drop("run.txt", "go");
  StepSeconds(4);
  EXPECT_EQ(Logged("[AutoTestDevice] write status failed: lost"), 2);

  AutoTestBridge::Poll = [this] { return status; };
  std::filesystem::remove_all(dir);
  StepSeconds(2.1);
  EXPECT_FALSE(std::filesystem::exists(dir)) << "the host makes the folder, and only the host";
  EXPECT_EQ(Logged("[AutoTestDevice] write status failed: cannot write"), 1);
}

}  // namespace
