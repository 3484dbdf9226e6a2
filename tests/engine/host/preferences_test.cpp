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

/// One cut short, and one too large to read, as an earlier build may have left.
struct UnreadableFile {
  const char* name;
  std::string text;
};
void PrintTo(const UnreadableFile& file, std::ostream* out) { *out << file.name; }

class UnreadablePreferencesTest : public Testing::EngineTest,
                                  public testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadablePreferencesTest, AreSetAsideWhole) {
  WriteFile(host.dataFolder / "preferences.json", GetParam().text);
  EXPECT_EQ(Preferences::GetInt("LANGUAGE"), 0);
  EXPECT_EQ(Logged("set aside"), 1);
  // Not a comparison of strings, whose failure would print megabytes.
  EXPECT_TRUE(ReadFile(host.dataFolder / "preferences.json.unreadable") == GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadablePreferencesTest,
                         testing::Values(UnreadableFile{"CutShort", R"({"LANGUAGE": )"},
                                         UnreadableFile{"TooLarge",
                                                        R"({"LANGUAGE": 2, "save": ")" +
                                                            std::string(std::size_t{2} << 20, 'x') +
                                                            R"("})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AFailedSaveIsAnErrorAndLeavesTheOldFile) {
  WriteFile(host.dataFolder / "preferences.json", "{}");
  Preferences::SetInt("agreed", 1);
  // A limit on the size of files, which the save meets like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit tight{1, usual.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  EXPECT_ERROR(Preferences::Save(), Storage, "cannot write");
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
