/*
 * Covers the small helpers around the game: the settings file, file and scene utilities, CSV rows
 * and click sounds. Each group writes or spawns just what it needs and compares the result with
 * values worked out by hand. Settings, the preference and the sound override are static, so the
 * order of steps inside a test matters.
 */
#include "boot/services/g_util.h"
#include "boot/services/game_setting.h"
#include "boot/services/parsed_csv.h"
#include "boot/services/scene_audio.h"
#include "engine/animation/animator.h"
#include "engine/audio/speaker.h"
#include "engine/base/scope_guard.h"
#include "engine/host/preferences.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

namespace Quarn::GameFramework {
namespace {

using namespace Engine;
using testing::ElementsAre;

using Settings = Testing::EngineTest;

TEST_F(Settings, TheStageFollowsTheFileOnlyOnAPhone) {
  // The second key differs from the first in case alone. Company must still be "Acme", so keys are
  // matched exactly.
  WriteFile(GameSetting::LoadPath(), R"({"AppStage": "live", "Company": "Acme", "company": 1})");
  // On the desktop the stage stays "dev" although the file says "live", and the folder is the
  // Android one.
  for (const auto& [platform, stage, folderName] : {std::tuple{Platform::Desktop, "dev", "Android"},
                                                    {Platform::Android, "live", "Android"},
                                                    {Platform::IPhone, "live", "iOS"}}) {
    host.SetPlatform(platform);
    Await(GameSetting::RuntimeInit());
    EXPECT_EQ(GameSetting::RuntimeStage(), stage);
    EXPECT_EQ(GameSetting::Platform(), folderName);
  }
  EXPECT_EQ(GameSetting::Company(), "Acme");
  EXPECT_EQ(GameSetting::ProjName(), "");
  // Each of the three starts logs the file's stage, the desktop too, where it is not used.
  EXPECT_EQ(Logged(R"("company": 1} AppStagelive)"), 3);
}

TEST_F(Settings, AMissingOrMalformedFileAndAnUnknownLanguageAreErrors) {
  EXPECT_ERROR(Await(GameSetting::RuntimeInit()), FileNotFound, "GameSetting.json");
  // The phone reads the file through a web request, so the same missing file gives another kind of
  // error.
  host.SetPlatform(Platform::Android);
  EXPECT_ERROR(Await(GameSetting::RuntimeInit()), WebRequest, "GameSetting.json");
  // The first text is valid JSON but no object, the second breaks off. Both give the same error.
  for (const char* text : {"[]", "{\"company\": "}) {
    WriteFile(GameSetting::LoadPath(), text);
    EXPECT_ERROR(Await(GameSetting::RuntimeInit()), Format, "not a JSON object");
  }

  EXPECT_EQ(GameSetting::LanguageName(), "cn");
  Preferences::SetInt("LANGUAGE", 4);
  EXPECT_ERROR(GameSetting::LanguageName(), OutOfRange, "");
}

using Utilities = Testing::EngineTest;

TEST_F(Utilities, DigestsAndReadsFiles) {
  const Path file = host.StreamingAssetsFolder() / "rows.csv";
  // A missing file has an empty digest, whereas reading it is an error.
  EXPECT_EQ(GUtil::CalcFileMD5(file), "");
  EXPECT_ERROR(Await(GUtil::ReadStreamingAssetAllText("rows.csv")), WebRequest, "rows.csv");
  WriteFile(file, "abc");
  EXPECT_EQ(GUtil::CalcFileMD5(file), "900150983cd24fb0d6963f7d28e17f72");
  // The byte order mark and the carriage return are removed, and the last line break adds no empty
  // row.
  WriteFile(file, "\ufeffa\r\nb\n");
  EXPECT_THAT(Await(GUtil::ReadStreamingAssetAllLines("rows.csv")), ElementsAre("a", "b"));
}

TEST_F(Utilities, TheHierarchyPathLeavesOutWhatIsInactive) {
  const Ref<SceneObject> root =
      Spawn(R"({"name": "a", "children": [{"name": "b", "children": [{"name": "c"}]}]})");
  Transform& leaf = root->Find("b/c")->GetTransform();
  EXPECT_EQ(GUtil::GetHierarchyPath(leaf), "a/b/c");
  // With b inactive, c below it counts as inactive too, so both leave the path and the depth falls
  // to 1.
  root->Find("b")->SetActive(false);
  EXPECT_EQ(GUtil::GetHierarchyPath(leaf), "a");
  EXPECT_EQ(GUtil::GetHierarchyDepth(leaf), 1);
  EXPECT_EQ(GUtil::GetHierarchyPath(nullptr), "");
}

TEST_F(Utilities, MeasuresVisiblePixelsAndTurnsPoints) {
  Image image({20, 10});
  // Alpha 26 of 255 is just over a tenth and counts, 25 is just under and does not. The opaque
  // pixel at 0, 0 lies outside the sprite, whose part starts at column 10. The visible pixels are
  // 4 columns and 2 rows apart, which at 10 pixels a unit gives 0.4 by 0.2.
  image.At(12, 3).a = image.At(16, 5).a = 26;
  image.At(19, 9).a = 25;
  image.At(0, 0).a = 255;
  const Rect visible = GUtil::GetVisibleRect(
      *Sprite::Create(Texture::Create(image), Rect{10, 0, 10, 10}, Vec2(0.5F), 10));
  EXPECT_THAT(visible.Size(), IsNear(Vec2(0.4, 0.2)));
  EXPECT_THAT(visible.Min(), IsNear(Vec2(-0.1, -0.1)));
  // The offset (2, 0) from the centre turns into (0, 2), giving (1, 3). The point keeps its own z
  // of 5.
  EXPECT_THAT(GUtil::RotatePointAroundCenter({3, 1, 5}, {1, 1, 0}, 90), IsNear(Vec3(1, 3, 5)));
}

TEST_F(Utilities, PlayingOnceWaitsTheStatesLengthAndDisablesTheAnimator) {
  const Ref<Animator> animator = Spawn(R"({"components": [{"type": "Animator", "enabled": false,
      "controller": {"layers": [{"states": [{"name": "idle"}, {"name": "pop", "length": 0.5}]}]}}]})")
                                     ->GetComponent<Animator>();
  // The animator was spawned disabled, so the call has to enable it before it can play. The clock
  // then stands just past the state's 0.5 seconds.
  Await(GUtil::PlayAnimationOnce(animator, "pop"));
  EXPECT_NEAR(Time::Now(), 0.52, 1e-6);
  EXPECT_FALSE(animator->Enabled());
}

TEST_F(Utilities, CsvRowsAreKeyedByAColumn) {
  // The spaces around the first row are trimmed, so its key is "a". The last row has the same key
  // and replaces the values, while the key keeps its first place.
  const ParsedCsv table({" a,1,x ", "", "b", "a,2,y"});
  EXPECT_THAT(table.GetKeys(), ElementsAre("a", "", "b"));
  EXPECT_EQ(table.Get_FirstValue("a"), "2");
  // Three ways to find nothing: a row without a second column and an unknown key each log a
  // message, a column past the end gives an empty text. A negative column is an error.
  EXPECT_EQ(table.Get_FirstValue("b") + table.Get_FirstValue("c") + table.GetCol("a", 3), "");
  EXPECT_EQ(Logged("csv:b配置错误"), 1);
  EXPECT_EQ(Logged("csv缺少:c"), 1);
  EXPECT_ERROR(table.GetCol("a", -1), OutOfRange, "");

  // Column 1 is the key here. Both rows have "k", so the later one answers. A row too short to
  // have the key column fails while the table is built.
  EXPECT_EQ(ParsedCsv_KeyIndex({"a,k", "b,k"}, 1).GetColById2("k", 0), "b");
  EXPECT_ERROR(ParsedCsv_KeyIndex({"a,k", "b"}, 1), OutOfRange, "");
}

using ClickSound = Testing::EngineTest;

TEST_F(ClickSound, ClicksOverlapUntilTheyAreRoutedElsewhere) {
  SceneAudio::PlaySfx("nobody listens");
  const Ref<SceneAudio> audio = Spawn(R"({"components": [{"type": "AudioSource", "pitch": 3},
      {"type": "SceneAudio", "DefaultClick": "."}]})")
                                    ->GetComponent<SceneAudio>();
  SceneAudio::PlaySfx("no clip yet");
  AudioSource& source = *audio->DefaultClick;
  source.clip = std::make_shared<AudioClip>();
  source.clip->samplesPerSecond = 8000;
  // 600 seconds of samples, so that the first click is still sounding when the second starts.
  source.clip->samples.resize(8000UL * 600);

  SceneAudio::PlaySfx("one");
  SceneAudio::PlaySfx("two");
  EXPECT_EQ(Speaker::VoiceCount(source), 2);
  // The source was spawned with a pitch of 3, so playing sets it anew, within 0.1 of 1. The extra
  // 0.0001 allows for rounding.
  EXPECT_NEAR(source.pitch, 1, 0.1001);

  std::string routed;
  SceneAudio::SfxOverride = [&](const std::string& name) { routed = name; };
  // The override is static and refers to a local string. The guard is declared after that string,
  // so it clears the override before the string is gone.
  const Engine::ScopeGuard unhook([] { SceneAudio::SfxOverride = nullptr; });
  SceneAudio::PlaySfx("three");
  EXPECT_EQ(routed, "three");
  EXPECT_EQ(Speaker::VoiceCount(source), 2);
}

}  // namespace
}  // namespace Quarn::GameFramework
