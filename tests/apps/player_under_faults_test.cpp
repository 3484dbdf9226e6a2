#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "engine/package/bundle.h"
#include "engine/render/image.h"
#include "support/drawing.h"
#include "support/launch.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace std::chrono_literals;
using Testing::Fault;
using testing::HasSubstr;
using testing::Not;
using Testing::Process;

constexpr auto kLarge = "Assets/Large/noise.bytes";
constexpr auto kStrings = "Assets/AaResources/LocStrings/cn.csv";
constexpr auto kPopupColor = "#fff9ee";
constexpr std::size_t kLargeBytes = 8 << 20;

/// The real player, as a process on a phone platform, where it downloads everything.
class PlayerUnderFaultsTest : public Testing::LaunchTest {
 protected:
  void SetUp() override { Publish(); }

  void PublishWithALargeBundle() const {
    std::string noise(kLargeBytes, '\0');
    std::ranges::generate(noise, std::independent_bits_engine<std::mt19937, 7, unsigned>());
    WriteSource("package/" + std::string(kLarge), noise);
    Publish();
  }

  std::unique_ptr<Process> StartPlayer(std::vector<std::string> options = {}) const {
    options.insert(options.end(), {"--app", host.appFolder, "--data", host.dataFolder, "--platform",
                                   "ios", "--headless"});
    return std::make_unique<Process>("quarn-player", options);
  }

  /// Polls at leisure, which leaves the processor to the player.
  void AwaitPlayer(const std::function<bool()>& condition) {
    StepUntil([&] {
      std::this_thread::sleep_for(10ms);
      return condition();
    });
  }

  static void Quit(Process& player) {
    player.Signal(SIGTERM);
    EXPECT_EQ(player.WaitForExit(), 0) << player.Output();
  }

  void ExpectToPlay(const std::string& edition = "first") const {
    const auto player = StartPlayer();
    EXPECT_TRUE(player->WaitForOutput("entering Playing state")) << player->Output();
    Quit(*player);
    EXPECT_THAT(player->Output(), HasSubstr(edition + " module: start 1"));
    EXPECT_THAT(player->Output(), Not(HasSubstr("[ERR]")));
  }

  /// One that leaves a picture of its last frame.
  std::unique_ptr<Process> StartWatchedPlayer() const {
    return StartPlayer({"--screenshot", Screenshot()});
  }
  Path Screenshot() const { return host.dataFolder / "screenshot.png"; }

  void ExpectToEndInThePopup(Process& player, const std::string& line) {
    ASSERT_TRUE(player.WaitForOutput(line)) << player.Output();
    // The player looks for a script once a second, so after its second look the popup has faded
    // in, however slow its frames are.
    const Path script = host.dataFolder / "autotest/run.txt";
    for (int look = 0; look < 2; ++look) {
      WriteFile(script, "");
      AwaitPlayer([&] { return !fs::exists(script); });
    }
    Quit(player);
    EXPECT_THAT(player.Output(), Not(HasSubstr("module: start")));
    EXPECT_THAT(Image::Decode(ReadFile(Screenshot())).At(90, 667), IsColor(kPopupColor));
  }

  /// Every file and folder of the test but those in the data folder.
  std::set<Path> Surroundings() const {
    std::set<Path> paths(fs::recursive_directory_iterator(folder), {});
    std::erase_if(paths, [&](const Path& path) {
      return path.string().starts_with(host.dataFolder.string());
    });
    return paths;
  }

  int Downloads() { return site.Requests("/res/") + site.Requests("/hu/"); }
};

struct Target {
  const char* name;
  const char* path;
  const char* line;
  /// What the log says of an endless body: the cap that ended it.
  const char* endless;
  /// The longest that the player's own limits let it take from its first request for the target
  /// to the line: the time limit or the limit on silence of each attempt, and the attempts made.
  std::chrono::seconds limit;
};

const std::vector<Target> kTargets = {
    // One attempt, with a time limit of 10 s.
    {"Status", "status.json", "[ERR] VerInfo.Init failed", "the body is larger than 1 MiB", 10s},
    // One attempt, with a time limit of 60 s.
    {"Manifest", "/Res_", "[ERR] UpdatePackageManifest failed", "the body is larger than 16 MiB",
     60s},
    // Four attempts, each ended by 30 s of silence.
    {"Bundle", ".zip", "[ERR] operation:BundleDownloader error:cannot download the bundle",
     "has more than", 4 * 30s},
    // One attempt, ended by 30 s of silence.
    {"Module", "/hu/", "[ERR] [AssetLoader] DownloadFile Fail", "the body is larger than 512 MiB",
     30s},
};

/// What a slow machine may add to the player's own limits.
constexpr std::chrono::seconds kSlowMachine = 60s;

/// What the log says of a fault, where that is the same for every target.
const char* ReasonOf(Fault fault) {
  switch (fault) {
    case Fault::Missing:
      return "HTTP status 404";
    case Fault::ErrorCode:
      return "HTTP status 503";
    case Fault::CutShort:
      return "bytes remaining";
    case Fault::Untrusted:
      return "self-signed certificate";
    default:
      return "";
  }
}

class LyingServerTest : public PlayerUnderFaultsTest,
                        public testing::WithParamInterface<std::tuple<Target, Fault>> {};

TEST_P(LyingServerTest, EndsInThePopupAndSpoilsNothing) {
  const auto [target, fault] = GetParam();
  const std::set<Path> before = Surroundings();
  site.Break(target.path, fault);
  const auto player = StartWatchedPlayer();
  AwaitPlayer([&] { return site.Requests(target.path) > 0; });
  ASSERT_TRUE(player->WaitForOutput(target.line, target.limit + kSlowMachine)) << player->Output();
  ExpectToEndInThePopup(*player, target.line);
  EXPECT_THAT(LogFiles(), HasSubstr(std::string(target.line).substr(6)));
  EXPECT_THAT(LogFiles(), HasSubstr(fault == Fault::Endless ? target.endless : ReasonOf(fault)));
  EXPECT_EQ(Surroundings(), before);

  site.Mend();
  ExpectToPlay();
}

INSTANTIATE_TEST_SUITE_P(Faults, LyingServerTest,
                         testing::Combine(testing::ValuesIn(kTargets),
                                          testing::Values(Fault::Missing, Fault::ErrorCode,
                                                          Fault::CutShort, Fault::OneByteChanged,
                                                          Fault::HtmlPage, Fault::Endless,
                                                          Fault::Untrusted)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + EnumName(std::get<1>(info.param));
                         });

TEST_F(PlayerUnderFaultsTest, AVersionOrDigestThatIsAPathLeadsNowhere) {
  for (const auto& [field, line] : {std::pair("res_ver", "is not a package version"),
                                    std::pair("code_hash_hybrid", "is not an MD5 digest")}) {
    Publish();
    const std::set<Path> before = Surroundings();
    EditStatus([&](Json& status) { status["ver_info"][field] = "/../../../../../site/status"; });
    ExpectToEndInThePopup(*StartWatchedPlayer(), line);
    EXPECT_EQ(Surroundings(), before);
  }
}

TEST_F(PlayerUnderFaultsTest, AStringTableThatInflatesTooFarEndsInThePopup) {
  // Zeros, so that the bundle stays small and only its directory tells the size.
  WriteSource("package/" + std::string(kStrings), std::string(Bundle::kLargestFile + 1, '\0'));
  Publish();
  ExpectToEndInThePopup(*StartWatchedPlayer(),
                        "in the bundle Assets/AaResources/LocStrings: it is 134217729 bytes");
  EXPECT_LT(fs::file_size(CachedBundleOf(kStrings)), 1 << 20);

  WriteSource("package/" + std::string(kStrings), "Greeting|你好\n");
  Publish();
  ExpectToPlay();
}

TEST_F(PlayerUnderFaultsTest, ALaterLaunchFetchesOnlyWhatChangedOrWasDamaged) {
  ExpectToPlay();
  const int first = Downloads();
  ExpectToPlay();
  EXPECT_EQ(Downloads(), first);

  for (const Path& file :
       {CachedBundleOf(kStrings), Path(*fs::directory_iterator(host.dataFolder / "hu"))}) {
    WriteFile(file, ReadFile(file).replace(70, 4, "????"));
  }
  ExpectToPlay();
  EXPECT_EQ(Downloads(), first + 2);

  Publish("second");
  ExpectToPlay("second");
  EXPECT_EQ(Downloads(), first + 3);
}

TEST_F(PlayerUnderFaultsTest, AKilledDownloadCostsOnlyWhatWasUnfinished) {
  PublishWithALargeBundle();
  const auto killWhen = [&](const std::string& stalled, const std::function<bool()>& moment) {
    site.Break(stalled, Fault::Stalled);
    const auto player = StartPlayer();
    AwaitPlayer(moment);
    player->Signal(SIGKILL);
    player->WaitForExit();
  };
  const Path draft = CachedBundleOf(kLarge) += ".tmp";
  const Path strings = CachedBundleOf(kStrings);
  killWhen("/Res_", [&] { return site.Requests("/Res_") == 1; });
  killWhen(BundleFileOf(kLarge), [&] { return fs::exists(draft) && fs::exists(strings); });
  killWhen("/hu/", [&] { return site.Requests("/hu/") == 1; });

  site.Mend();
  ExpectToPlay();
  EXPECT_EQ(site.Requests("/Res_"), 2);
  EXPECT_EQ(site.Requests(BundleFileOf(kStrings)), 1);
  EXPECT_EQ(site.Requests(BundleFileOf(kLarge)), 2);
  EXPECT_FALSE(fs::exists(draft));
}

TEST_F(PlayerUnderFaultsTest, AnUnwritableOrFullDataFolderIsAnError) {
  PublishWithALargeBundle();
  WriteFile(host.dataFolder / "packages", "a file in the folder's place");
  ExpectToEndInThePopup(*StartWatchedPlayer(), "[ERR] operation:Initialization");
  fs::remove(host.dataFolder / "packages");

  // The player inherits a limit on the size of its files, which it meets like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const std::vector<std::pair<rlim_t, const char*>> cases = {
      {0, "[ERR] UpdatePackageManifest failed"},
      {kLargeBytes / 2, "[ERR] operation:BundleDownloader"},
  };
  for (const auto& [bytes, line] : cases) {
    const rlimit tight{bytes, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    const auto player = StartWatchedPlayer();
    setrlimit(RLIMIT_FSIZE, &usual);

    player->WaitForOutput(line);
    prlimit(player->Id(), RLIMIT_FSIZE, &usual, nullptr);  // room for the screenshot
    ExpectToEndInThePopup(*player, line);
    EXPECT_THAT(player->Output(), HasSubstr("File too large"));
  }
  ExpectToPlay();
}

}  // namespace
