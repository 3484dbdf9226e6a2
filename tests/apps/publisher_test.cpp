#include "content/publisher.h"

#include "engine/net/http.h"
#include "engine/package/package_manifest.h"
#include "support/damaged_modules.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::Content;

using PublisherTest = Testing::SiteTest;

TEST_F(PublisherTest, UnchangedBundlesKeepTheirNamesAndRemovedAppFilesGo) {
  WriteSource("package/A/a.bytes", "a");
  WriteSource("package/B/b.bytes", "b");
  WriteSource("app/old.txt", "");
  Publish();
  const std::string a = BundleFileOf("A/a.bytes");
  const std::string b = BundleFileOf("B/b.bytes");

  setenv("TZ", "XXX-9", 1);
  tzset();
  WriteSource("package/A/a.bytes", "a");
  WriteSource("package/B/b.bytes", "changed");
  fs::remove(source / "app/old.txt");
  Publish();
  EXPECT_EQ(BundleFileOf("A/a.bytes"), a);
  EXPECT_NE(BundleFileOf("B/b.bytes"), b);
  EXPECT_TRUE(fs::exists(site.Folder() / "dev/1/res/iOS" / b)) << "running games still use it";
  EXPECT_FALSE(fs::exists(host.appFolder / "old.txt"));
}

TEST_F(PublisherTest, AFailureLeavesTheStatusAndOtherFoldersAlone) {
  Publish();
  const std::string status = ReadFile(site.Folder() / "status.json");
  WriteSource("package/A/broken.json", "{");
  EXPECT_ERROR(Publish("second"), Content, "A/broken.json");
  EXPECT_EQ(ReadFile(site.Folder() / "status.json"), status);

  const auto publishTo = [&](const Path& out) {
    Quarn::Content::Publish({source, Testing::ModuleImageFile("first"), site.Url(), out});
  };
  EXPECT_ERROR(publishTo(source), Argument, "overlaps the source");
  WriteFile(folder / "mine/app/work.txt", "");
  EXPECT_ERROR(publishTo(folder / "mine"), Argument, "not a published app");
}

TEST_F(PublisherTest, RefusesAModuleWhoseSharedObjectIsCutOrDamaged) {
  Publish();
  const std::string status = ReadFile(site.Folder() / "status.json");
  const Path module = folder / "damaged.image";
  for (const auto& [name, image, problem] : Testing::DamagedModules()) {
    WriteFile(module, image);
    EXPECT_ERROR(Quarn::Content::Publish({source, module, site.Url(), folder}), Format, problem)
        << name;
  }
  EXPECT_EQ(ReadFile(site.Folder() / "status.json"), status);
}

TEST_F(PublisherTest, MakesAnOutputFolderThatIsGivenRelatively) {
  const Path image = Testing::ModuleImageFile("first");
  fs::current_path(folder);
  Quarn::Content::Publish({"source", image, site.Url(), "out"});
  EXPECT_TRUE(fs::exists(folder / "out/site/status.json"));
}

TEST_F(PublisherTest, TheServerKeepsToItsFolderAndItsPort) {
  WriteFile(folder / "secret", "secret");
  EXPECT_FALSE(Await(Http::Get({.url = site.Url() + "/%2e%2e%2fsecret"})).Succeeded());
  const int port = std::stoi(site.Url().substr(site.Url().rfind(':') + 1));
  EXPECT_ERROR(ContentServer(folder, port), Io,
               "cannot listen on port " + std::to_string(port) +
                   ": Address already in use; --port 0 picks a free one");
}

TEST_F(PublisherTest, AManifestCannotNameWhatIsNotABundle) {
  const std::string digest(64, 'a');
  const std::vector<std::pair<BundleInfo, const char*>> cases = {
      {{.sha256 = "../" + digest.substr(3), .size = 1}, "malformed digest"},
      {{.sha256 = digest, .size = -1}, "impossible size"},
      {{.sha256 = digest, .size = 1, .needs = {"other"}}, "not listed"},
  };
  for (const auto& [bundle, problem] : cases) {
    const std::string text = PackageManifest::Write({bundle});
    EXPECT_ERROR(PackageManifest(text, PackageManifest::VersionOf(text)), Content, problem);
  }
}

}  // namespace
