/*
 * Drives AssetLoader against a small package that is published to a test site. The constructor of
 * PackageTest writes the sources and publishes them; UpdatePackage then replays a start-up, and
 * tests call it again to act as the next launch. Between launches they change the sources, damage
 * the cache or make the site fail, and judge the outcome by the requests, the log and the files
 * left behind. AssetLoaderTest starts with the update done and looks at loading, ownership and
 * release. The loader's state is static, so a launch begins by unloading everything.
 */
#include "assets/asset_loader.h"

#include <nlohmann/json.hpp>

#include <csignal>

#include "assets/download_progress.h"
#include "engine/base/scope_guard.h"
#include "engine/host/preferences.h"
#include "engine/package/packages.h"
#include "engine/scene/template.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::GameFramework;
using namespace std::chrono_literals;
using Testing::Fault;

// The chair's child names the leg by a relative path, so loading the chair needs the leg's bundle
// too.
constexpr auto kChair = "Assets/Things/Chair.json";
constexpr auto kLeg = "Assets/Legs/Leg.json";
constexpr auto kNote = "Assets/Notes/note.bytes";
// Lies in the folder that shipped.txt lists, so its bundle comes with the program and need not be
// downloaded.
constexpr auto kShipped = "Assets/Shipped/shipped.bytes";

/// Holds its parts by name. The test module has one too, since the publisher reads content with
/// the types of the module, and not with those of the program that publishes.
struct Shelf : Asset {
  std::map<std::string, std::shared_ptr<TextAsset>> parts;

  static void Describe(Fields<Shelf>& fields) { fields.Add("parts", &Shelf::parts); }
  // An unknown name yields null, since operator[] adds an empty entry for it.
  std::shared_ptr<Asset> FindSubAsset(const std::string& part) override { return parts[part]; }
};
ENGINE_REGISTER_TYPE(Shelf);

struct Price {
  int coins = 0;
};
// nlohmann's json finds this function by its argument type. Keys other than "coins" are ignored,
// while a missing "coins" throws.
void from_json(const Json& json, Price& price) { price.coins = json.at("coins"); }

class PackageTest : public Testing::SiteTest {
 protected:
  PackageTest() {
    WriteSource("package/" + std::string(kChair), R"({"children": [{"template": "../Legs/Leg"}]})");
    WriteSource("package/" + std::string(kLeg), R"({"name": "Leg"})");
    WriteSource("package/" + std::string(kNote), "note");
    WriteSource("package/" + std::string(kShipped), "shipped");
    WriteSource("package/Assets/Shelves/Shelf.json",
                R"({"type": "Shelf", "parts": {"top": "Assets/Notes/note.bytes"}})");
    WriteSource("shipped.txt", "Assets/Shipped\n");
    // Comes after all the sources are written. A test that changes a source later has to publish
    // again before an update can see it.
    Publish();
  }

  /// What each start-up and each restart does.
  void UpdatePackage() {
    Await(AssetLoader::ForceUnloadAll());
    Step();
    // The gate's status carries the version of the resources, so it is passed before the update
    // that needs the version.
    PassGate();
    AssetLoader::Init();
    Await(AssetLoader::UpdateResPackageAssets());
  }

  /// A start-up `day` days after the first launch, on the first of March.
  void UpdateOnDay(int day) {
    // Noon on 1 March is day 0, so day 7 is 8 March.
    const DateTime first = std::chrono::sys_days(2026y / 3 / 1) + 12h;
    host.wallClock = [=] { return first + std::chrono::days(day); };
    UpdatePackage();
  }

  // The text of an asset owned by the global owner. A failed load gives "(failed)", so that tests
  // can compare both outcomes as strings.
  std::string TextAt(const std::string& path) {
    const auto asset = Await(AssetLoader::LoadAsset<TextAsset>(AssetLoader::Global(), path));
    return asset ? asset->bytes : "(failed)";
  }
};

TEST_F(PackageTest, ADesktopFetchesOnlyTheBundlesThatAnAssetNeedsAndOnlyOnce) {
  UpdatePackage();
  EXPECT_EQ(AssetLoader::ContentCdnUrl(), site.Url() + "/dev/1");
  // The version came from the gate, and a desktop's update fetches no bundle.
  EXPECT_EQ(site.Requests(".zip") + site.Requests(".version"), 0);

  // Not awaited, so that the next request for the same chair is made while this one may still be
  // under way. Both together must fetch the two bundles, the chair's and the leg's, once.
  Task<Ref<SceneObject>> other = AssetLoader::InstantiateRootObject(kChair);
  const Ref<SceneObject> chair = Await(AssetLoader::InstantiateRootObject(kChair));
  EXPECT_EQ(chair->name, "Chair");
  EXPECT_TRUE(Await(std::move(other))->Find("Leg"));
  EXPECT_EQ(TextAt(kShipped), "shipped");
  EXPECT_EQ(site.Requests(".zip"), 2);

  UpdatePackage();
  EXPECT_TRUE(Await(AssetLoader::InstantiateRootObject(kChair)));
  // Counted since the start of the test, so the second launch added no request: manifest and
  // bundles came from the cache.
  EXPECT_EQ(site.Requests("/res/"), 3) << "the manifest and two bundles";
  EXPECT_FALSE(AssetLoader::HadResourceDownload());
}

TEST_F(PackageTest, APhoneDownloadsWhatIsMissingAndUnpacksWhatShipped) {
  host.SetPlatform(Platform::IPhone);
  site.Break(BundleFileOf(kNote), Fault::OneByteChanged, 3);
  UpdatePackage();
  EXPECT_TRUE(AssetLoader::HadResourceDownload());
  // Three damaged replies and then a good one, all within one update.
  EXPECT_EQ(site.Requests("/res/iOS/" + BundleFileOf(kNote)), 4);
  EXPECT_EQ(site.Requests(BundleFileOf(kShipped)), 0);
  EXPECT_TRUE(fs::exists(CachedBundleOf(kShipped)));

  WriteSource("package/" + std::string(kNote), "changed");
  Publish();
  UpdatePackage();
  // Only the changed bundle is downloaded. The space after the 1 keeps a count such as 12 from
  // matching.
  EXPECT_EQ(Logged("Res download count:1 "), 1);
  // With the site gone, the text can come only from what the update stored.
  site.Stop();
  EXPECT_EQ(TextAt(kNote), "changed");
}

TEST_F(PackageTest, ADamagedBundleIsFetchedAgainAndABadOneIsNeverUsed) {
  UpdatePackage();
  // Without a count the fault stays until Mend, so trying again does not help and the load fails.
  site.Break(".zip", Fault::OneByteChanged);
  EXPECT_EQ(TextAt(kNote), "(failed)");
  EXPECT_EQ(Logged("its SHA-256 is"), 1);
  EXPECT_FALSE(fs::exists(CachedBundleOf(kNote)));
  site.Mend();
  EXPECT_EQ(TextAt(kNote), "note");

  std::string bytes = ReadFile(CachedBundleOf(kNote));
  // Flips one bit and keeps the length, so that only a check of the content can notice the damage.
  bytes[40] ^= 1;
  WriteFile(CachedBundleOf(kNote), bytes);
  // The same bytes take the place of the shipped bundle. At the next launch the copy in the cache
  // is removed, while the shipped one is merely passed over, and both assets are fetched from the
  // site.
  WriteFile(host.StreamingAssetsFolder() / "Res" / BundleFileOf(kShipped), bytes);
  UpdatePackage();
  EXPECT_EQ(TextAt(kNote), "note");
  EXPECT_EQ(TextAt(kShipped), "shipped");
  EXPECT_EQ(Logged("is damaged and is removed"), 1);
  EXPECT_EQ(Logged("is damaged and is not used"), 1);
}

TEST_F(PackageTest, AnEntryOfTheWrongKindInTheCacheIsReplaced) {
  const Path cache = host.dataFolder / "packages/Res";
  const auto fileAt = [](const Path& path) {
    fs::remove_all(path);
    WriteFile(path, "a file in the folder's place");
  };
  // The folder gets one inside it, since an empty folder could be removed as easily as a file.
  const auto folderAt = [](const Path& path) {
    fs::remove_all(path);
    fs::create_directories(path / "inside");
  };
  const std::vector<std::function<void()>> damages = {
      [&] { fileAt(cache); },
      [&] { fileAt(cache / "bundles"); },
      [&] { fileAt(cache / "manifests"); },
      [&] { folderAt(CachedBundleOf(kNote)); },
      [&] { folderAt(fs::directory_iterator(cache / "manifests")->path()); },
      // and where the file is written before it takes its name
      [&] {
        // The bundle is removed first, so that it must be fetched again and the blocked temporary
        // name is needed.
        const Path bundle = CachedBundleOf(kNote);
        fs::remove(bundle);
        folderAt(Path(bundle) += ".tmp");
      },
      [&] {
        const Path manifest = fs::directory_iterator(cache / "manifests")->path();
        fs::remove(manifest);
        folderAt(Path(manifest) += ".tmp");
      },
  };
  // A desktop fetches a bundle when an asset needs it, a phone all of them in the update.
  for (const Platform platform : {Platform::Desktop, Platform::Android}) {
    host.SetPlatform(platform);
    for (const auto& damage : damages) {
      // Fills the cache, so that there is something to damage.
      UpdatePackage();
      EXPECT_EQ(TextAt(kNote), "note");
      damage();
      UpdatePackage();
      EXPECT_EQ(TextAt(kNote), "note");
    }
  }
  // Seven kinds of damage on two platforms, with one entry removed for each.
  EXPECT_EQ(Logged("and is removed"), 14);
}

TEST_F(PackageTest, WithoutAVersionFromTheGateItAsksTheCdn) {
  // Without res_ver in the gate's status, the update has to ask the site for the version file.
  EditStatus([](Json& status) { status["ver_info"].erase("res_ver"); });
  site.Break(".version", Fault::HtmlPage, 1);
  EXPECT_ERROR(UpdatePackage(), WebRequest, "RequestPackageVersion failed");

  // Init is not repeated: a failed update must leave the package in a state from which the update
  // alone can be tried again.
  Await(AssetLoader::UpdateResPackageAssets());  // with the package that the failure left
  // One request for each update, so the version file was not asked for again within the one that
  // failed.
  EXPECT_EQ(site.Requests("/Res.version?"), 2);
  EXPECT_EQ(AssetLoader::ResVersion(), ReadFile(site.Folder() / "dev/1/res/Android/Res.version"));
}

TEST_F(PackageTest, AVersionFileOrManifestPastItsCapFailsAsSoonAsItIsRead) {
  EditStatus([](Json& status) { status["ver_info"].erase("res_ver"); });
  // The body never ends, so the test finishes only if reading stops at the cap and does not wait
  // for the end.
  site.Break(".version", Fault::Endless);
  EXPECT_ERROR(UpdatePackage(), WebRequest, "the body is larger than 1 KiB");
  site.Break("/Res_", Fault::Endless);
  EXPECT_ERROR(UpdatePackage(), WebRequest, "the body is larger than 16 MiB");
}

TEST_F(PackageTest, CleansTheCacheEverySeventhDay) {
  host.SetPlatform(Platform::Android);
  UpdateOnDay(0);
  // Taken before the note changes, since the new content gets a bundle with another name.
  const Path old = CachedBundleOf(kNote);
  WriteSource("package/" + std::string(kNote), "changed");
  Publish();

  UpdateOnDay(6);
  EXPECT_TRUE(fs::exists(old));
  // However deep, with few descriptors to spare.
  const Path deep = host.dataFolder / "packages/Res/bundles/deep";
  // With 64 descriptors to spare and 12,000 levels, a removal that kept a folder open for each
  // level would run out of them.
  Testing::MakeDeepTree(deep, 12'000);
  {
    const Testing::SpareDescriptors few(64);
    UpdateOnDay(7);
  }
  EXPECT_FALSE(fs::exists(old));
  EXPECT_FALSE(fs::exists(deep));
  // Two manifests were published, and only the current one may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(host.dataFolder / "packages/Res/manifests"), {}),
            1);
  EXPECT_EQ(site.Requests(BundleFileOf(kLeg)), 1) << "a bundle in use stays";
  EXPECT_THAT(Preferences::GetString("LastClearDate"), testing::EndsWith("March 2026"));
}

TEST_F(PackageTest, ACleaningThatFailsIsLoggedAndTriedAgainAtTheNextLaunch) {
  host.SetPlatform(Platform::Android);
  UpdateOnDay(0);
  // Belongs to no bundle of the package, so the cleaning tries to remove it.
  const Path stuck = host.dataFolder / "packages/Res/bundles/stuck";
  WriteFile(stuck, "");
  if (!Testing::SetImmutable(stuck, true)) GTEST_SKIP() << "the file system cannot fix a file";
  {
    // The flag has to be cleared however the block is left, or the file would resist the next
    // cleaning and the removal of the test's folder.
    const ScopeGuard unfixed([&] { Testing::SetImmutable(stuck, false); });
    UpdateOnDay(7);
    EXPECT_EQ(Logged("ClearObsoletedCache failed: cannot remove " + stuck.string()), 1);
    // The date moves only after a cleaning that succeeds. It is still that of day 0, so the launch
    // on day 8 cleans at once and does not wait another seven days.
    EXPECT_THAT(Preferences::GetString("LastClearDate"), testing::HasSubstr("01 March"));
  }
  UpdateOnDay(8);
  EXPECT_FALSE(fs::exists(stuck));
  EXPECT_THAT(Preferences::GetString("LastClearDate"), testing::HasSubstr("09 March"));

  // A day that cannot be stored, as on a full disk, leaves the update to go on.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // One byte is too small for the preferences file. SIGXFSZ is ignored above, so a write past the
  // limit fails with an error and does not end the process. The hard limit stays as it was, since
  // a process without privileges could not raise it again.
  const rlimit tight{1, usual.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tight);
  {
    const ScopeGuard restored([&] { setrlimit(RLIMIT_FSIZE, &usual); });
    // Seven days after the cleaning on day 8, so another is due.
    UpdateOnDay(15);
  }
  EXPECT_EQ(
      Logged("ClearObsoletedCache failed: cannot write " +
             (host.dataFolder / "preferences.json").string() + ": the storage has no room for it"),
      1);
  // The failed write left the old file whole, with the earlier date.
  EXPECT_THAT(ReadFile(host.dataFolder / "preferences.json"), testing::HasSubstr("09 March"));
}

TEST_F(PackageTest, TheOtherPlayModesNeedNoServer) {
  site.Stop();
  // Offline, only the shipped bundles can be read, so the note fails. The simulated package reads
  // the source folder directly and has both.
  Await(AssetLoader::UseOfflineResPackage());
  EXPECT_EQ(TextAt(kShipped), "shipped");
  EXPECT_EQ(TextAt(kNote), "(failed)");

  Await(AssetLoader::UseSimulatedResPackage(source / "package"));
  EXPECT_EQ(TextAt(kNote), "note");
  EXPECT_ERROR(Await(AssetLoader::UseSimulatedResPackage(source / "none")), WebRequest,
               "operation:Initialization error:there is no folder");
}

TEST_F(PackageTest, ContentPastItsLimitsIsRefusedAsContentWhereItIsRead) {
  // Placed where the publisher, which refuses them, never saw them.
  WriteFile(folder / "unchecked/Assets/Big/Grid.json",
            R"({"components": [{"type": "SBSGrid", "GridSize": [46340, 46340]}]})");
  WriteFile(folder / "unchecked/Assets/Big/Wall.json",
            R"({"components": [{"type": "SBSHouseGridBuilder", "WallHeight": -1}]})");
  Await(AssetLoader::UseSimulatedResPackage(folder / "unchecked"));
  // 46340 * 46340 is 2,147,395,600, which still fits a 32-bit int, so a check for overflow alone
  // would let the grid through. It is refused because one side is past 1,024. The error names the
  // file, and the field is in the log.
  EXPECT_ERROR(Await(AssetLoader::InstantiateRootObject("Assets/Big/Grid.json")), Content,
               "Grid.json fail");
  EXPECT_EQ(Logged("SBSGrid.GridSize[0]: 46340 is out of range: it may be from 0 to 1,024"), 1);
  EXPECT_ERROR(Await(AssetLoader::InstantiateRootObject("Assets/Big/Wall.json")), Content,
               "Wall.json fail");
  EXPECT_EQ(Logged("SBSHouseGridBuilder.WallHeight: -1 is out of range"), 1);
}

TEST(DownloadProgressTest, ShowsShareRestAndSpeed) {
  EXPECT_EQ(DownloadProgressText(1 << 20, 5 << 20, 1 << 20), "下载 20.0%  剩余 4.0 MB  1.00 MB/s");
  // A total of zero must not be divided by, and the rest must not fall below zero although 7 bytes
  // have arrived.
  EXPECT_EQ(DownloadProgressText(7, 0, 0), "下载 0.0%  剩余 0.0 MB  0.00 MB/s");
}

class AssetLoaderTest : public PackageTest {
 protected:
  // Runs after the constructors, so the package is already published.
  void SetUp() override { UpdatePackage(); }

  Ref<SceneObject> owner = SceneObject::Create("Owner");
};

// A chair is read as plain text here, which keeps it apart from the same path loaded as a
// Template.
TEST_F(AssetLoaderTest, RequestsJoinOneLoadWhichOutlastsACancellation) {
  CancellationSource source;
  auto cancelled = AssetLoader::LoadAsset<TextAsset>(owner, kChair, source.Token());
  auto joined = AssetLoader::LoadAsset<TextAsset>(owner, kChair);
  // The load is still under way, and this call returns what is finished without waiting.
  EXPECT_FALSE(AssetLoader::GetLoadedAsset<TextAsset>(owner, kChair));
  source.Cancel();
  EXPECT_ERROR(Await(std::move(cancelled)), Cancelled, "");

  // Held weakly, so that the loader's own hold is what keeps the asset alive and its release can
  // be seen.
  const std::weak_ptr<TextAsset> text = Await(std::move(joined));
  EXPECT_TRUE(AssetLoader::LoadAsset<TextAsset>(owner, kChair).IsDone());
  EXPECT_FALSE(AssetLoader::GetLoadedAsset<Template>(owner, kChair)) << "each type has its entry";
  EXPECT_FALSE(text.expired());
  AssetLoader::ReleaseAll();
  EXPECT_TRUE(text.expired()) << "a second load would still hold it";
}

TEST_F(AssetLoaderTest, ThoseWhoJoinedAFailedLoadShareTheNextOne) {
  // Four faults use up the tries of one load. The first request therefore fails, and the two
  // others share a second load, which meets a site that answers again. The log has one failure for
  // that reason.
  site.Break(".zip", Fault::ErrorCode, 4);
  auto failing = AssetLoader::LoadAsset<TextAsset>(owner, kNote);
  auto second = AssetLoader::LoadAsset<TextAsset>(owner, kNote);
  const std::weak_ptr<TextAsset> text = Await(AssetLoader::LoadAsset<TextAsset>(owner, kNote));
  EXPECT_FALSE(failing.Result());
  EXPECT_TRUE(second.Result());
  EXPECT_EQ(Logged("load failed [Assets/Notes/note.bytes|TextAsset] status[Failed] err[cannot"), 1);
  AssetLoader::Destroy(owner);
  EXPECT_TRUE(text.expired());
}

TEST_F(AssetLoaderTest, OnlyDestroyThroughTheServiceReleasesWhatIsOwnedBelow) {
  const Ref<SceneObject> child = SceneObject::Create("Child", owner);
  const Ref<SceneObject> other = SceneObject::Create("Other");
  const std::weak_ptr<Asset> note = Await(AssetLoader::LoadAsset<TextAsset>(child, kNote));
  const std::weak_ptr<Asset> leg = Await(AssetLoader::LoadAsset<Template>(other, kLeg));
  // An inactive object must still be found when its parent is destroyed.
  child->SetActive(false);

  AssetLoader::Destroy(owner);
  // Destroyed behind the loader's back, so the leg stays loaded, even after UnloadUnusedAssets,
  // until everything is forced out.
  other->Destroy();
  Step();
  EXPECT_FALSE(child);
  EXPECT_TRUE(note.expired());
  EXPECT_EQ(Logged("AssetLoader Unload by Destroy Owner  unload Owner/Child"), 1);
  Await(AssetLoader::UnloadUnusedAssets());
  EXPECT_FALSE(leg.expired());

  const Ref<SceneObject> global = AssetLoader::Global();
  Await(AssetLoader::ForceUnloadAll2());
  EXPECT_TRUE(leg.expired());
  EXPECT_FALSE(global);
  EXPECT_TRUE(Packages::IsInitialized());
  // The package system is still running, but the loader has let go of its package, so loading
  // fails until an update sets one up again.
  EXPECT_ERROR(TextAt(kNote), NullReference, "the resource package");
}

TEST_F(AssetLoaderTest, LoadsManyInBatchesOfFive) {
  std::vector<std::string> paths(12);
  for (int i = 0; i < 12; ++i) paths[i] = "absent" + std::to_string(i);
  Task<> all = AssetLoader::LoadAssets<TextAsset>(owner, paths);
  // None of the paths exists, so the loads of a batch fail within one step and the log counts
  // them: 5, then 10, then the last 2.
  for (const int ended : {5, 10, 12}) {
    Step();
    EXPECT_EQ(Logged("AssetLoader load failed"), ended);
  }
  EXPECT_TRUE(all.IsDone());
}

TEST_F(AssetLoaderTest, InstantiatesActiveOrInactiveAndNamesEachFailure) {
  // InstantiateTemplate gives an active object, and InstantiateTemplateAsChild one that the caller
  // has yet to activate. Both end up under the owner.
  EXPECT_TRUE(Await(AssetLoader::InstantiateTemplate(kChair, owner))->ActiveSelf());
  EXPECT_FALSE(Await(AssetLoader::InstantiateTemplateAsChild(owner, kChair, owner))->ActiveSelf());
  EXPECT_EQ(owner->ChildCount(), 2);

  // Of the kind of its reason, so that a popup can tell content that is wrong from one that is not.
  EXPECT_ERROR(Await(AssetLoader::InstantiateRootObject(kNote)), Content, "note.bytes fail");
  EXPECT_ERROR(Await(AssetLoader::InstantiateTemplate("no", owner)), FileNotFound, "no Fail");
  EXPECT_ERROR(Await(AssetLoader::InstantiateTemplateAsChild(owner, "no", {})), General,
               "no Fail1");

  const Ref<SceneObject> parent = SceneObject::Create("Parent");
  // Destroyed and stepped before the call, so the chair itself loads but has no parent to go
  // under.
  parent->Destroy();
  Step();
  auto late = AssetLoader::InstantiateTemplateAsChild(owner, kChair, parent);
  EXPECT_ERROR(Await(std::move(late)), General, "Fail3");
}

TEST_F(AssetLoaderTest, ReadsPartsStringTablesAndStreamingLists) {
  EXPECT_EQ(Await(AssetLoader::LoadSubAsset<TextAsset>("Assets/Shelves/Shelf", "top"))->bytes,
            "note");
  // A part that the shelf does not have gives null and no error.
  EXPECT_FALSE(Await(AssetLoader::LoadSubAsset<TextAsset>("Assets/Shelves/Shelf", "bottom")));

  EXPECT_THAT(Await(AssetLoader::LoadLocStrings("cn")), testing::ElementsAre("Greeting|你好"));
  EXPECT_ERROR(Await(AssetLoader::LoadLocStrings("jp")), FileNotFound, "jp.csv");

  // The file is named after the type that is read. The extra key shows that unknown fields do no
  // harm.
  WriteFile(host.StreamingAssetsFolder() / "Price.json", R"([{"coins": 3, "more": true}])");
  EXPECT_EQ(Await(AssetLoader::LoadStreamingJson<Price>()).at(0).coins, 3);
}

}  // namespace
