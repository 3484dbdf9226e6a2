#include "engine/host/preferences.h"

#include <sys/resource.h>

#include <csignal>

#include "support/engine_test.h"

namespace Engine {
namespace {

using PreferencesTest = Testing::EngineTest;

TEST_F(PreferencesTest, KeepsWhatWasStoredAndAnswersTheFallbackForAnotherKind) {
  const Path file = host.dataFolder / "preferences.json";
  WriteFile(file, R"({"LANGUAGE": 2, "name": "阿"})");
  EXPECT_EQ(Preferences::GetInt("LANGUAGE"), 2);
  EXPECT_EQ(Preferences::GetInt("name", 9), 9);

  Preferences::SetInt("agreed", 1);
  Preferences::Save();
  EXPECT_THAT(ReadFile(file),
              testing::AllOf(testing::HasSubstr(R"("agreed": 1)"), testing::HasSubstr("阿")));
}

TEST_F(PreferencesTest, AnUnreadableFileIsSetAside) {
  WriteFile(host.dataFolder / "preferences.json", R"({"LANGUAGE": )");
  EXPECT_EQ(Preferences::GetInt("LANGUAGE"), 0);
  EXPECT_EQ(Logged("set aside"), 1);
  EXPECT_EQ(ReadFile(host.dataFolder / "preferences.json.unreadable"), R"({"LANGUAGE": )");
}

TEST_F(PreferencesTest, AFailedSaveIsAnErrorAndLeavesTheOldFile) {
  WriteFile(host.dataFolder / "preferences.json", "{}");
  Preferences::SetInt("agreed", 1);
  // A limit on the size of files, which the save meets like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tight{1, usual.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  EXPECT_ERROR(Preferences::Save(), Io, "cannot write");
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(ReadFile(host.dataFolder / "preferences.json"), "{}");
  EXPECT_FALSE(std::filesystem::exists(host.dataFolder / "preferences.json.tmp"));

  // Nor is what the next launch could not read written.
  Preferences::SetString("save", std::string(std::size_t{2} << 20, 'x'));
  EXPECT_ERROR(Preferences::Save(), Io, "more than the");
  EXPECT_EQ(ReadFile(host.dataFolder / "preferences.json"), "{}");
  Preferences::SetString("save", "");
}

}  // namespace
}  // namespace Engine
