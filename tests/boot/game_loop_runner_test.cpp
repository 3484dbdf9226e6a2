#include "boot/game_loop_runner.h"

#include <nlohmann/json.hpp>

#include "assets/asset_loader.h"
#include "assets/hu_loader.h"
#include "assets/ver_info.h"
#include "boot/devtools/story_test_start.h"
#include "boot/sdk/quick_sdk_privacy_gate.h"
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/loc_string_mgr.h"
#include "engine/canvas/label.h"
#include "engine/host/preferences.h"
#include "engine/scene/scene.h"
#include "support/launch.h"
#include "ui/loading_popup.h"
#include "ui/sys_popup.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::GameFramework;
using Testing::Fault;
using testing::HasSubstr;

struct Wallet : IGameInstance {
  void DestroyInstance() override {}
};

class RunnerTest : public Testing::LaunchTest {
 protected:
  void SetUp() override { Publish(); }

  void Restart() {
    GameLoopRunner::Instance->RestartInGame();
    StepUntilPlaying();
  }
};

TEST_F(RunnerTest, GoesFromAColdStartToTheRunningModule) {
  Launch();
  GameLoopRunner::Instance->RestartInGame();
  EXPECT_EQ(State(), GameState::Init) << "a restart is for a game that plays";
  StepUntilPlaying();
  EXPECT_EQ(Logged("first module: start 1 with '' in Runtime"), 1);
  EXPECT_EQ(LocStringMgr::Get("Greeting"), "你好");
  EXPECT_TRUE(host.screen.neverSleeps);
  EXPECT_EQ(Logged("AOT metadata") + Logged("[ERR]"), 0);
}

TEST_F(RunnerTest, ARestartTearsTheGameDownAndStartsAFreshModuleWithoutTheNetwork) {
  Launch(Platform::IPhone);
  StepUntilPlaying();
  const Ref<SceneObject> game = Scenes::Find("Game");
  const CancellationToken flow = CancellationTokenMgr::Get("flow")->Token();
  GameInstance::Add(std::make_shared<Wallet>());
  const auto popup = SysPopup::Instance();

  site.Stop();
  Restart();
  EXPECT_EQ(Logged("first module: start 1 "), 2);
  EXPECT_FALSE(game);
  EXPECT_TRUE(flow.IsCancelled());
  EXPECT_FALSE(GameInstance::Get<Wallet>());
  EXPECT_EQ(SysPopup::Instance(), popup);
  EXPECT_EQ(Logged("AOT metadata loaded."), 2);
}

TEST_F(RunnerTest, APhoneShowsTheDownloadAndRetriesItAfterThePopup) {
  site.Break(".zip", Fault::ErrorCode);
  Launch(Platform::IPhone);
  StepUntilPopup();
  EXPECT_THAT(Scenes::FindComponent<LoadingObject>()->LabelList.at(0)->Text(),
              testing::StartsWith("下载 0.0%  剩余 "));
  EXPECT_EQ(Logged("[ERR] operation:BundleDownloader error:cannot download the bundle"), 1);

  site.Mend();
  ClickRetry();
  StepUntilPlaying();
  EXPECT_EQ(Logged("retry download file"), 1);
}

TEST_F(RunnerTest, RetryGoesOnOnceTheServerIsBack) {
  site.Stop();
  Launch();
  ClickRetry();
  StepUntil([&] { return Logged("VerInfo.Init failed (GateServer 异常)") == 2; });
  site.Start();
  site.Break("/Res_", Fault::Missing, 1);
  ClickRetry();
  StepUntil([&] { return Logged("[ERR] UpdatePackageManifest failed") == 1; });
  site.Break("/hu/", Fault::CutShort, 1);
  ClickRetry();
  StepUntil([&] { return Logged("[ERR] [AssetLoader] DownloadFile Fail") == 1; });
  ClickRetry();
  StepUntilPlaying();
  EXPECT_EQ(Logged("GameLoopRunner state"), 0) << "each step answers its own failure";
}

TEST_F(RunnerTest, QuitLeavesTheFailureInTheLogFile) {
  site.Stop();
  Launch();
  ClickQuit();
  StepUntil([&] { return host.quitRequested; });
  EXPECT_THAT(LogFiles(), HasSubstr("无法进入游戏: WebRequestError: Failed to connect"));
}

TEST_F(RunnerTest, AModuleThatIsLeftBehindByAQuitIsNotRun) {
  site.Break("/hu/", Fault::Missing);
  Launch();
  StepUntilPopup();
  fs::copy(Testing::ModuleImageFile("second"),
           HuLoader::HuDir() + "/" + AssetLoader::CodeHash() + ".asset");
  ClickQuit();
  StepUntil([&] { return Logged("state Start failed: ContentError: dll md5 mismatch") == 1; });
  EXPECT_TRUE(host.quitRequested);
  EXPECT_FALSE(HuLoader::Ass());
}

TEST_F(RunnerTest, AnEarlyFailureRepeatsItsStepEverySecond) {
  const Path strings = host.StreamingAssetsFolder() / "LocStrings/cn.csv";
  const std::string rows = ReadFile(strings);
  WriteFile(strings, "no separator");
  Launch();
  StepSeconds(2.5);
  EXPECT_EQ(Logged("GameLoopRunner state Init failed"), 3);

  WriteFile(strings, rows);
  StepUntilPlaying();
  EXPECT_EQ(Logged("CameraMgr Init done"), 1);
}

TEST_F(RunnerTest, AFailureOfTheFailureStepDoesNotEndTheLoop) {
  WriteFile(host.StreamingAssetsFolder() / "LocStrings/cn.csv", "None|of the popup's keys");
  site.Stop();
  Launch();
  StepUntil([&] { return Logged("OnStateFailed failed: MissingKeyError") > 0; });
  site.Start();
  StepUntilPlaying();
}

TEST_F(RunnerTest, AFailedStartRunsAgainOrIsTornDownOnceItsSceneExists) {
  Preferences::SetInt("EntryFails", 1);
  EditStatus([](Json& status) { status["ver_info"].erase("code_hash"); });
  Launch();
  StepUntilPopup();
  EXPECT_FALSE(Scenes::FindComponent<LoadingObject>());
  VerInfo::Start["code_hash"] = VerInfo::Start["code_hash_hybrid"];
  ClickRetry();
  StepUntil([&] { return Logged("state Start failed: GeneralError: the entry failed") == 1; });
  EXPECT_EQ(Logged("StateSplashScreen"), 1);

  const Ref<SceneObject> halfStarted = Scenes::Find("Game");
  Preferences::SetInt("EntryFails", 0);
  ClickRetry();
  StepUntilPlaying();
  EXPECT_EQ(Logged("StateSplashScreen"), 2);
  EXPECT_FALSE(halfStarted);
}

TEST_F(RunnerTest, TheFailureStepBlamesTheNetworkOnlyForWhatIsNotWrongContent) {
  const auto title = [] {
    return Scenes::Find("SysPopup") ? SysPopup::Instance()->ViewObject().TextUI_Title->Text() : "";
  };
  Preferences::SetInt("EntryFails", 2);
  site.Stop();
  Launch();
  StepUntil([&] { return title() == "网络异常"; });

  site.Start();
  ClickRetry();
  StepUntil([&] { return title() == "资源错误"; });
  EXPECT_EQ(Logged("state Start failed: ContentError: the entry's content is wrong"), 1);
  EXPECT_EQ(Logged("[SysPopup] shows \"资源错误\" for ContentError: the entry's content is wrong"),
            1);

  Preferences::SetInt("EntryFails", 0);
  ClickRetry();
  StepUntilPlaying();
}

TEST_F(RunnerTest, AndroidDoesNothingBeforeThePlayerAgreesAndAsksOnce) {
  Launch(Platform::Android);
  StepSeconds(1);
  EXPECT_EQ(Logged("RuntimeInit"), 0);
  Click("ConsentDialog/Card/Choices/Agree");
  StepUntilPlaying();
  EXPECT_FALSE(Scenes::Find("ConsentDialog"));
  EXPECT_THAT(ReadFile(host.dataFolder / "preferences.json"), HasSubstr("privace_agreed_v1\": 1"));
  EXPECT_TRUE(SDK::QuickSDKPrivacyGate::WaitAgreed().IsDone());
}

TEST_F(RunnerTest, ARefusalQuitsAndStoresNothing) {
  Launch(Platform::Android);
  Click("ConsentDialog/Card/Choices/Refuse");
  StepSeconds(1);
  EXPECT_TRUE(host.quitRequested);
  EXPECT_THAT(LogFiles(), HasSubstr("玩家拒绝隐私协议"));
  EXPECT_FALSE(SDK::QuickSDKPrivacyGate::Agreed());
  EXPECT_EQ(Logged("RuntimeInit"), 0);
}

using StoryTest = RunnerTest;

TEST_F(StoryTest, LoadsAndRestartsWithoutStartingTheEntry) {
  GameInstance::Add(std::make_shared<Wallet>());
  Launch(Platform::Android, "story-test");
  EXPECT_FALSE(GameInstance::Get<Wallet>());
  EXPECT_TRUE(StoryTestStart::IsLoadFinish());
  EXPECT_FALSE(StoryTestStart::IsInit());

  Click("Panel/Restart");
  EXPECT_FALSE(StoryTestStart::IsInit());
  StepUntil(StoryTestStart::IsInit);
  EXPECT_EQ(Logged("dll loaded"), 2);
  EXPECT_EQ(Logged("module: start"), 0);
  EXPECT_EQ(site.Requests("status.json"), 1);
}

TEST_F(StoryTest, AFailedDownloadEndsTheStartUp) {
  site.Break("/hu/", Fault::Missing);
  Launch(Platform::Desktop, "story-test");
  StepUntil([&] { return Logged("WebRequestError: [AssetLoader] DownloadFile Fail") > 0; });
  EXPECT_FALSE(StoryTestStart::IsInit());
}

}  // namespace
