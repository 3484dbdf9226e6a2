#include "assets/ver_info.h"

#include <nlohmann/json.hpp>

#include "assets/app_update_config.h"
#include "assets/platform_update_bridge.h"
#include "assets/ver_util.h"
#include "boot/services/game_setting.h"
#include "engine/tasks/main_thread.h"
#include "support/site.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class VerInfoTest : public Testing::EngineTest {
 protected:
  void Configure(const std::string& statusUrl, const std::string& stage = "dev") {
    WriteFile(GameSetting::LoadPath(), Json{{"AppStage", stage}}.dump());
    WriteFile(AppUpdateConfig::LoadPath(),
              Json{{"StatusSvcUrl", statusUrl}, {"UpdateUrlIos", "store"}}.dump());
    Await(GameSetting::RuntimeInit());
    Await(AppUpdateConfig::RuntimeInit());
  }

  void SetUp() override { Configure(site.Url() + "/status"); }

  void Serve(const std::string& members) const {
    const std::string document =
        R"({"stage": "dev", "ver_info": {"server_url": "game"}, )" + members + "}";
    WriteFile(site.Folder() / "status", document);
  }

  void Update(const std::string& members) {
    Serve(members);
    Await(VerInfo::Update());
  }

  Testing::Site site{folder / "site"};
};

TEST(VerUtilTest, ComparesSegmentsAsNumbers) {
  const std::vector<std::tuple<const char*, const char*, int>> cases = {
      {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"2.x", "2.0", 0},
      {"", "0", 0},       {"1..1", "1.1", -1}, {" +2 ", "-3", 1}};
  for (const auto& [a, b, order] : cases) EXPECT_EQ(VerUtil::CompareAppVer(a, b), order) << a;
}

TEST_F(VerInfoTest, AsksWithTheStageAndKeepsTheFirstRecord) {
  Update(R"("maint": {"on": "true", "until": 4102444800000}, "censor": {},
            "appver": [{"channel": "a"}])");
  EXPECT_EQ(site.Requests("/status?stage=dev"), 1);
  EXPECT_TRUE(VerInfo::MaintOn());
  EXPECT_EQ(VerInfo::MaintMsg(), "");
  EXPECT_EQ(VerInfo::MaintUntil(), 4102444800000);
  EXPECT_TRUE(VerInfo::CensorEntries().empty());
  EXPECT_EQ(VerInfo::AppVerEntries().size(), 1);
  EXPECT_EQ(VerInfo::GetDisplayVersion(), "dev v1.0.0 ?");

  host.SetPlatform(Platform::IPhone);
  Configure(site.Url() + "/status?x=1", "live");
  Update(R"("stage": "censor", "ver_info": {"server_url": 7}, "maint": null)");
  EXPECT_EQ(site.Requests("/status?x=1&stage=live"), 1);
  EXPECT_EQ(VerInfo::Url, "7");
  EXPECT_EQ(VerInfo::Start["server_url"], "game");
  EXPECT_TRUE(VerInfo::CnCensor);
  EXPECT_FALSE(VerInfo::MaintOn());
  EXPECT_TRUE(VerInfo::AppVerEntries().empty()) << "each document replaces the lists";
  EXPECT_EQ(VerInfo::GetDisplayVersion(), "v1.0.0 ?");
  VerInfo::InternalDeploymentMarker = "127.0";
  EXPECT_EQ(VerInfo::GetDisplayVersion(), "internal-v1.0.0 ?");
}

TEST_F(VerInfoTest, AMalformedDocumentFailsTheUpdate) {
  const std::vector<std::pair<std::string, const char*>> cases = {
      {R"("ver_info": "text")", "server_url"},
      {R"("ver_info": {})", "server_url"},
      {R"("maint": {"on": "perhaps"})", "not a boolean"},
      {R"("maint": {"until": 1e30})", "not an integer"},
      {R"("appver": [3])", "channel"},
      {"<html>", "parse error"},
      {"\"a\": " + std::string(100'000, '['), "nested too deeply"},
  };
  for (const auto& [members, problem] : cases) EXPECT_ERROR(Update(members), Format, problem);

  Configure("");
  EXPECT_ERROR(Await(VerInfo::Init()), InvalidOperation, "StatusSvcUrl 未配置");
}

TEST_F(VerInfoTest, ADocumentPastAMegabyteFailsTheUpdateAsSoonAsItIsRead) {
  std::string entries = "{}";
  for (int i = 1; i < 300'000; ++i) entries += ",{}";
  Update(R"("appver": [)" + entries + "]");
  EXPECT_EQ(VerInfo::AppVerEntries().size(), 300'000);

  Serve(R"("pad": ")" + std::string(1 << 20, ' ') + '"');
  EXPECT_ERROR(Await(VerInfo::Update()), WebRequest, "the body is larger than 1 MiB");
  site.Break("status", Testing::Fault::Endless);
  EXPECT_ERROR(Await(VerInfo::Update()), WebRequest, "the body is larger than 1 MiB");
}

TEST_F(VerInfoTest, CheckMaintenanceChangesNothingElseAndNeverFails) {
  Update(R"("maint": null)");
  Serve(R"("ver_info": {"server_url": "other"}, "maint": {"on": true, "msg": "soon"})");
  EXPECT_TRUE(Await(VerInfo::CheckMaintenance()));
  EXPECT_EQ(VerInfo::MaintMsg(), "soon");
  EXPECT_EQ(VerInfo::Url, "game");

  site.Stop();
  EXPECT_TRUE(Await(VerInfo::CheckMaintenance()));
  EXPECT_EQ(Logged("VerInfo fetch status failed [" + site.Url() + "/status?stage=dev]: "), 1);
  EXPECT_EQ(Logged("CheckMaintenance failed, keep last MaintOn=True"), 1);
}

TEST_F(VerInfoTest, GivesTheVerdictOfTheChannelsFirstEntry) {
  Update(R"("appver": [{"channel": "a", "minAppVer": "1.2", "latestAppVer": "1.10"},
                       {"channel": "a", "minAppVer": "9"}, {"minAppVer": "9"}])");
  using enum ForceUpdateVerdict;
  const std::vector<std::tuple<const char*, const char*, ForceUpdateVerdict>> cases = {
      {"a", "1.1.9", Force},
      {"a", "1.2.0", Optional},
      {"a", "1.10", None},
      {"A", "1.0", None},
      {"", "1.0", None}};
  for (const auto& [channel, version, verdict] : cases) {
    host.app.version = version;
    EXPECT_EQ(VerInfo::CheckForceUpdate(channel), verdict) << channel << " " << version;
  }
}

TEST_F(VerInfoTest, CensorshipHitsTheExactVersionUntilTheNextUpdate) {
  Update(R"("censor": [
      {"channel": "a", "appVer": "1.0.0", "serverUrl": "off"},
      {"channel": "b", "appVer": "1.0", "on": true},
      {"channel": "a", "appVer": "1.0.0", "on": 1, "serverUrl": "audit", "cdnUrl": "c",
       "cnCensor": true}])");
  EXPECT_FALSE(VerInfo::ApplyCensorForChannel("b"));
  EXPECT_TRUE(VerInfo::ApplyCensorForChannel("a"));
  EXPECT_TRUE(VerInfo::AppAuditing());
  EXPECT_EQ(Logged("-> serverUrl[audit] cnCensor[True]"), 1);
  EXPECT_EQ(Logged("content CDN switch is not supported"), 1);

  Await(VerInfo::Update());
  EXPECT_EQ(VerInfo::Url, "game");
  EXPECT_FALSE(VerInfo::AppAuditing());
}

TEST_F(VerInfoTest, UpdateAddressesGoByExactChannel) {
  EXPECT_EQ(AppUpdateConfig::GetUpdateUrl("appstore"), "store");
  EXPECT_EQ(AppUpdateConfig::GetUpdateUrl("taptap"), "");
  EXPECT_EQ(AppUpdateConfig::GetUpdateUrl("IOS"), "");
  EXPECT_EQ(Logged("unknown channelId"), 1);
}

using StoreUpdateTest = Testing::EngineTest;

TEST_F(StoreUpdateTest, AMissingSdkIsReportedLaterOnTheMainThread) {
  std::string failure;
  const auto onFailure = [&](const std::string& message) {
    EXPECT_TRUE(MainThread::IsCurrent());
    failure = message;
  };
  EXPECT_FALSE(PlatformUpdateBridge::TryOpenTapTapUpdate(onFailure));

  host.SetPlatform(Platform::Android);
  EXPECT_TRUE(PlatformUpdateBridge::TryOpenTapTapUpdate(onFailure));
  StepUntil([&] { return !failure.empty(); });
  EXPECT_EQ(failure, "class not found: com.taptap.sdk.update.TapTapUpdate");
  EXPECT_EQ(Logged("TapTap update failed: " + failure), 1);
}

TEST_F(StoreUpdateTest, CallsTheSdkOnTheUiThreadWithTheActivityAndTheCallback) {
  host.SetPlatform(Platform::Android);
  const auto updateGame = [](const Android::Class::Arguments& arguments) {
    EXPECT_FALSE(MainThread::IsCurrent());
    EXPECT_TRUE(std::dynamic_pointer_cast<Android::Activity>(arguments.at(0)));
    dynamic_cast<Android::Proxy&>(*arguments.at(1)).Invoke("onCancel");
  };
  Android::RegisterClass("com.taptap.sdk.update.TapTapUpdate",
                         {.staticMethods = {{"updateGame", updateGame}}});
  EXPECT_TRUE(PlatformUpdateBridge::TryOpenTapTapUpdate());
  StepUntil([&] { return Logged("TapTap update UI requested") == 1; });
  EXPECT_EQ(Logged("TapTap update cancelled"), 1);

  Android::RegisterClass(Android::kPlayerClass, {});
  EXPECT_FALSE(PlatformUpdateBridge::TryOpenTapTapUpdate());
  EXPECT_EQ(Logged("TapTap update unavailable"), 1);
}

}  // namespace
