#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "assets/asset_loader.h"
#include "assets/hu_loader.h"
#include "boot/services/g_util.h"
#include "boot/services/game_setting.h"
#include "content/package_builder.h"
#include "engine/base/scope_guard.h"
#include "engine/modules/metadata.h"
#include "engine/package/bundle.h"
#include "engine/package/package_manifest.h"
#include "engine/render/image.h"
#include "support/damaged_modules.h"
#include "support/drawing.h"
#include "support/launch.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace std::chrono_literals;
using Quarn::GameFramework::AssetLoader;
using Quarn::GameFramework::GameSetting;
using Quarn::GameFramework::HuLoader;
using Testing::Fault;
using testing::HasSubstr;
using testing::Not;
using Testing::Process;

constexpr auto kLarge = "Assets/Large/noise.bytes";
constexpr auto kStrings = "Assets/AaResources/LocStrings/cn.csv";
constexpr auto kPopupColor = "#fff9ee";
constexpr std::size_t kLargeBytes = 8 << 20;
/// What a slow machine may add to the player's own limits.
constexpr std::chrono::seconds kSlowMachine = 60s;
/// The longest that the player may be silent while it waits for the network: four attempts at a
/// bundle, each ended by 30 s of silence or of a trickle.
constexpr std::chrono::seconds kLongestSilence = 4 * 30s + kSlowMachine;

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

  /// Publishes, and then packs the package again with `bytes` at `path`, past what publish checks.
  void PublishPastThePublisher(const std::string& path, const std::string& bytes) const {
    Publish();
    Quarn::Content::PackageBuilder builder;
    builder.AddFolder(source / "package");
    builder.Add(path, bytes);
    for (const std::string& library : GameSetting::PatchedAOTAssemblyList()) {
      builder.Add(HuLoader::AotMetaPath(library), Metadata::BlobOf(library));
    }
    const Path res = site.Folder() / "dev/1/res";
    const auto write = [&](const std::string& name, const std::string& written) {
      for (const char* platform : {"Android", "iOS"}) WriteFile(res / platform / name, written);
    };
    const std::string manifest =
        builder.Build([&](const BundleInfo& bundle, const std::string& packed) {
          write(bundle.FileName(), packed);
        });
    const std::string version = PackageManifest::VersionOf(manifest);
    constexpr auto kPackage = AssetLoader::ResPackageAssetDefaultPackageName;
    write(PackageManifest::FileName(kPackage, version), manifest);
    write(PackageManifest::VersionFileName(kPackage), version);
    EditStatus([&](Json& status) { status["ver_info"]["res_ver"] = version; });
  }

  std::unique_ptr<Process> StartPlayer(std::vector<std::string> options = {}) const {
    options.insert(options.end(), {"--app", host.appFolder, "--data", host.dataFolder, "--platform",
                                   "ios", "--headless"});
    return std::make_unique<Process>("quarn-player", options,
                                     Process::Options{.silence = kLongestSilence});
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

  /// The popup of content that is wrong, which is chosen by the kind of the failure: retrying
  /// cannot mend it, so it does not blame the network.
  void ExpectToEndInTheContentPopup(Process& player, const std::string& line) {
    ExpectToEndInThePopup(player, line);
    EXPECT_THAT(player.Output(), HasSubstr(" failed: ContentError: "));
    EXPECT_THAT(player.Output(), Not(HasSubstr(" failed: GeneralError: ")));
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
    // Four attempts, each ended by 30 s of silence or of a trickle.
    {"Bundle", ".zip", "[ERR] operation:BundleDownloader error:cannot download the bundle",
     "has more than", 4 * 30s},
    // One attempt, ended by 30 s of silence or of a trickle.
    {"Module", "/hu/", "[ERR] [AssetLoader] DownloadFile Fail", "the body is larger than 512 MiB",
     30s},
};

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
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(player->WaitForOutput(target.line)) << player->Output();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, target.limit + kSlowMachine)
      << "longer than the player's own limits allow";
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
                                                          Fault::Trickle, Fault::Untrusted)),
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
  // Zeros, so that the bundle stays small and only its directory tells the size. Publish refuses
  // such a file.
  PublishPastThePublisher(kStrings, std::string(Bundle::kLargestFile + 1, '\0'));
  ExpectToEndInTheContentPopup(
      *StartWatchedPlayer(), "in the bundle Assets/AaResources/LocStrings: it is 134217729 bytes");
  EXPECT_LT(fs::file_size(CachedBundleOf(kStrings)), 1 << 20);

  WriteSource("package/" + std::string(kStrings), "Greeting|你好\n");
  Publish();
  ExpectToPlay();
}

TEST_F(PlayerUnderFaultsTest, AStringTableThatIsNotTextEndsInTheContentPopup) {
  WriteSource("package/" + std::string(kStrings), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  Publish();
  ExpectToEndInTheContentPopup(*StartWatchedPlayer(), "has no template");
}

TEST_F(PlayerUnderFaultsTest, AModuleCutShortEndsInThePopupAndNotInASignal) {
  // Its digest is in the status document, as if the server had cut it before publishing.
  const Testing::DamagedModule cut = Testing::DamagedModules().front();
  const std::string digest = Quarn::GameFramework::GUtil::CalcMd5(cut.image);
  WriteFile(site.Folder() / "dev/1/hu" / (digest + ".asset"), cut.image);
  EditStatus([&](Json& status) {
    status["ver_info"]["code_hash"] = digest;
    status["ver_info"]["code_hash_hybrid"] = digest;
  });
  ExpectToEndInTheContentPopup(*StartWatchedPlayer(), cut.problem);
  EXPECT_THAT(LogFiles(), HasSubstr(cut.problem));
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

TEST_F(PlayerUnderFaultsTest, ACachedModuleChangedUnderItsNameIsFetchedAgainAndNotMapped) {
  ExpectToPlay();
  const Path cached = *fs::directory_iterator(host.dataFolder / "hu");
  // Were it mapped, it would crash the player.
  WriteFile(cached, Testing::ModulesThatCrashTheLoader().front().image);
  ExpectToPlay();
  EXPECT_EQ(site.Requests("/hu/"), 2);
  EXPECT_EQ(ReadFile(cached), ReadFile(Testing::ModuleImageFile("first")));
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

TEST_F(PlayerUnderFaultsTest, ADeepTreeBesideAStaleModuleGoesWithFewDescriptors) {
  ExpectToPlay();
  const Path deep = host.dataFolder / "hu/deep";
  Testing::MakeDeepTree(deep, 3'000);
  Publish("second");
  rlimit usual{};
  getrlimit(RLIMIT_NOFILE, &usual);
  const rlimit tight{1'024, usual.rlim_max};
  setrlimit(RLIMIT_NOFILE, &tight);
  const ScopeGuard restored([&] { setrlimit(RLIMIT_NOFILE, &usual); });
  ExpectToPlay("second");
  EXPECT_FALSE(fs::exists(deep));
  ExpectToPlay("second");
}

/// What may stand in the data folder where the player keeps a folder or a file of its own.
enum class Obstacle {
  File,
  Folder,
  DanglingLink,
  LinkOut,
  LinkIn,
  Fifo,
  HugeSparseFile,
  LinkLoop,
  ClosedFolder
};
ENGINE_ENUM_NAMES(Obstacle, File, Folder, DanglingLink, LinkOut, LinkIn, Fifo, HugeSparseFile,
                  LinkLoop, ClosedFolder);

struct Place {
  Path path;
  bool isFolder;
};

class ObstacleTest : public PlayerUnderFaultsTest, public testing::WithParamInterface<Obstacle> {
 protected:
  Path outside = folder / "outside";
  /// Within the data folder but of none of the player's own.
  Path elsewhere = host.dataFolder / "elsewhere";

  /// The places of one launch, none below another.
  std::vector<std::vector<Place>> Waves() const {
    const Path data = host.dataFolder;
    const Path res = data / "packages/Res";
    const Path module = *fs::directory_iterator(data / "hu");
    const Path bundle = CachedBundleOf(kStrings);
    const Path manifest = *fs::directory_iterator(res / "manifests");
    const auto draft = [](Path file) { return file += ".tmp"; };
    return {
        {{data / "packages", true},
         {data / "Logs", true},
         {data / "hu", true},
         {data / "preferences.json", false}},
        {{res, true}, {module, false}, {data / "preferences.json.tmp", false}},
        {{res / "bundles", true}, {res / "manifests", true}},
        {{bundle, false}, {draft(bundle), false}, {manifest, false}, {draft(manifest), false}},
    };
  }

  void Put(Obstacle obstacle, const Place& place) const {
    const Path& path = place.path;
    fs::remove_all(path);
    switch (obstacle) {
      case Obstacle::File:
        WriteFile(path, "a file in the folder's place");
        break;
      case Obstacle::Folder:
        WriteFile(path / "inside/file", "a folder in the file's place");
        break;
      case Obstacle::DanglingLink:
        fs::create_symlink(folder / "nowhere", path);
        break;
      case Obstacle::LinkOut:
        fs::create_symlink(place.isFolder ? outside : outside / "precious.txt", path);
        break;
      case Obstacle::LinkIn:
        fs::create_symlink(place.isFolder ? elsewhere : elsewhere / "kept.txt", path);
        break;
      case Obstacle::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
      case Obstacle::HugeSparseFile:
        WriteFile(path, "");
        fs::resize_file(path, std::uintmax_t{16} << 30);
        break;
      case Obstacle::LinkLoop:
        fs::create_symlink(path.filename(), path);
        break;
      case Obstacle::ClosedFolder:
        WriteFile(path / "inside/file", "in a folder that nobody may enter");
        fs::permissions(path / "inside", fs::perms::none);
        fs::permissions(path, fs::perms::none);
        break;
    }
  }

  /// Each file below the folder outside, with its bytes.
  std::map<Path, std::string> Outside() const {
    std::map<Path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(outside)) {
      if (entry.is_regular_file()) files[entry.path()] = ReadFile(entry.path());
    }
    return files;
  }
};

TEST_P(ObstacleTest, IsClearedInsideTheDataFolderOnlyAndTheLaunchPlays) {
  const Obstacle obstacle = GetParam();
  WriteFile(outside / "precious.txt", "another program's");
  WriteFile(outside / "sub/precious2.txt", "another program's too");
  WriteFile(outside / "game-20000101-1.log", "an old log of another program");
  fs::last_write_time(outside / "game-20000101-1.log",
                      fs::file_time_type::clock::now() - std::chrono::days(30));
  WriteFile(elsewhere / "kept.txt", "kept");
  ExpectToPlay();
  const std::map<Path, std::string> outsideBefore = Outside();
  const std::set<Path> before = Surroundings();

  for (const std::vector<Place>& wave : Waves()) {
    // Without its date of the last clean, the launch cleans the cache.
    fs::remove(host.dataFolder / "preferences.json");
    for (const Place& place : wave) {
      const bool natural = obstacle == (place.isFolder ? Obstacle::Folder : Obstacle::File);
      if (!natural) Put(obstacle, place);
    }
    SCOPED_TRACE(wave.front().path);
    ExpectToPlay();
    EXPECT_EQ(Outside(), outsideBefore);
    EXPECT_EQ(Surroundings(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), {}), 1);
    EXPECT_EQ(ReadFile(elsewhere / "kept.txt"), "kept");
    for (const Place& place : wave) {
      const fs::file_status status = fs::symlink_status(place.path);
      if (place.isFolder) {
        EXPECT_TRUE(fs::is_directory(status)) << place.path;
        EXPECT_EQ(status.permissions() & fs::perms::owner_all, fs::perms::owner_all) << place.path;
      } else if (fs::exists(status)) {
        EXPECT_TRUE(fs::is_regular_file(status)) << place.path;
        EXPECT_LT(fs::file_size(place.path), kLargeBytes) << place.path;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleTest,
                         testing::Values(Obstacle::File, Obstacle::Folder, Obstacle::DanglingLink,
                                         Obstacle::LinkOut, Obstacle::LinkIn, Obstacle::Fifo,
                                         Obstacle::HugeSparseFile, Obstacle::LinkLoop,
                                         Obstacle::ClosedFolder),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST_F(PlayerUnderFaultsTest, AnUnwritableOrFullDataFolderIsAnError) {
  PublishWithALargeBundle();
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
    // The storage is to blame, and not the network.
    EXPECT_THAT(player->Output(), HasSubstr("the storage has no room for it (File too large)"));
    EXPECT_THAT(player->Output(), HasSubstr("[SysPopup] shows \"存储空间不足\" for"));
    EXPECT_THAT(player->Output(), Not(HasSubstr("网络异常")));
  }
  ExpectToPlay();

  // A folder that the player may not change, as root too.
  const Path packages = host.dataFolder / "packages";
  fs::remove_all(packages);
  fs::create_directory(packages);
  if (!Testing::SetImmutable(packages, true))
    GTEST_SKIP() << "the file system cannot make a folder fixed";
  {
    const ScopeGuard unfixed([&] { Testing::SetImmutable(packages, false); });
    ExpectToEndInThePopup(*StartWatchedPlayer(), "[ERR] operation:Initialization");
  }
  ExpectToPlay();
}

}  // namespace
