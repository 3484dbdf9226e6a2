#include "assets/hu_loader.h"

#include <elf.h>

#include <nlohmann/json.hpp>

#include "assets/asset_loader.h"
#include "assets/ver_info.h"
#include "boot/services/g_util.h"
#include "engine/modules/metadata.h"
#include "engine/modules/module_image.h"
#include "support/damaged_modules.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::GameFramework;
using Testing::Fault;

class DownloadTest : public Testing::SiteTest {
 protected:
  void SetUp() override {
    Publish();
    PassGate();
    AssetLoader::Init();
  }

  /// Answers the digest of `bytes`.
  std::string Host(const std::string& siteFolder, const std::string& bytes) const {
    std::string md5 = GUtil::CalcMd5(bytes);
    WriteFile(site.Folder() / siteFolder / (md5 + ".asset"), bytes);
    return md5;
  }
};

TEST_F(DownloadTest, AFileIsKeptOnlyWithItsDigestAndThenNotFetchedAgain) {
  const std::string url = site.Url() + "/" + Host("", "hello") + ".asset";
  const std::string md5 = "5D41402ABC4B2A76B9719D911017C592";
  site.Break(".asset", Fault::Missing, 1);
  EXPECT_ERROR(Await(AssetLoader::DownloadFile(url, md5, "files")), WebRequest,
               "DownloadFile Fail url:" + url + " err:result=ProtocolError err:");
  site.Break(".asset", Fault::OneByteChanged, 1);
  EXPECT_ERROR(Await(AssetLoader::DownloadFile(url, md5, "files")), WebRequest,
               "md5 mismatch got:");
  EXPECT_TRUE(fs::is_empty(host.dataFolder / "files"));

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Await(AssetLoader::DownloadFile(url, md5, "files")),
              host.dataFolder / "files" / (md5 + ".asset"));
  }
  EXPECT_EQ(site.Requests(".asset"), 3);
}

TEST_F(DownloadTest, AManifestBringsItsFilesAndRemovesTheOthers) {
  WriteFile(site.Folder() / "set/list.txt", "  a.png|" + Host("set", "a") + "  \r\n\nplain\nc|\n" +
                                                "d|../../escape\nb|" + Host("set", "b") + "|more");
  WriteFile(host.dataFolder / "set/obsolete.asset", "");
  WriteFile(host.dataFolder / "set/below/kept", "");

  const auto paths =
      Await(AssetLoader::DownloadFilesByManifest(site.Url() + "/set//", "list.txt", "set"));
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(ReadFile(paths.at("a.png")) + ReadFile(paths.at("b")), "ab");
  EXPECT_EQ(Logged("Wrong file:"), 2);
  EXPECT_FALSE(fs::exists(host.dataFolder / "set/obsolete.asset"));
  EXPECT_TRUE(fs::exists(host.dataFolder / "set/below/kept"));

  WriteFile(site.Folder() / "empty", "");
  EXPECT_ERROR(Await(AssetLoader::DownloadToMemory(site.Url() + "/empty")), WebRequest,
               "Fail Empty Data");
}

TEST_F(DownloadTest, ADigestThatIsAPathTouchesNoFolder) {
  const std::string path = "../../../../../../../../../../ab";
  EXPECT_ERROR(Await(AssetLoader::DownloadFile(site.Url(), path, "files")), Format, "not an MD5");
  EXPECT_TRUE(fs::is_empty(host.dataFolder));

  const std::string stored = Await(AssetLoader::DownloadDll());
  VerInfo::Start["code_hash"] = path;
  EXPECT_ERROR(Await(AssetLoader::DownloadDll()), Format, "not an MD5");
  EXPECT_TRUE(fs::exists(stored));
}

TEST_F(DownloadTest, TheSymbolFileIsOptional) {
  EXPECT_FALSE(Await(AssetLoader::DownloadPdb()));
  EXPECT_EQ(Logged("[DownloadPdb] Failed: "), 1);
  WriteFile(site.Folder() / "dev/1/hu" / (AssetLoader::CodeHash() + ".pdb"), "symbols");
  EXPECT_EQ(Await(AssetLoader::DownloadPdb()), HuLoader::HuDir() + "/editor.pdb");
  EXPECT_EQ(ReadFile(HuLoader::HuDir() + "/editor.pdb"), "symbols");
}

using HuLoaderTest = DownloadTest;

TEST_F(HuLoaderTest, EachLoadIsAFreshCopyOfThePlatformsModule) {
  VerInfo::Start["code_hash_hybrid"] =
      Host("dev/1/hu", ReadFile(Testing::ModuleImageFile("second")));
  for (int i = 0; i < 2; ++i) {
    Await(HuLoader::LoadDll());
    HuLoader::HuStart();
  }
  EXPECT_EQ(Logged("first module: start 1 with ''"), 2);
  EXPECT_EQ(site.Requests("/hu/"), 1);

  const std::string first = HuLoader::DllPath();
  host.SetPlatform(Platform::Android);
  Await(HuLoader::LoadDll());
  HuLoader::Run("Test.Entry", "x");
  EXPECT_EQ(Logged("second module: start 1 with 'x'"), 1);
  EXPECT_FALSE(fs::exists(first));
}

TEST_F(HuLoaderTest, ReachesTypesAndMethodsByName) {
  fs::copy(Testing::ModuleImageFile("first"), folder / "HotUpdate.dll");
  HuLoader::LoadEditorDll(folder);
  HuLoader::Invoke("Test.Tools", "Ping");
  HuLoader::InvokeWithParams("Test.Tools", "Repeat", {std::string("again"), 2});
  EXPECT_EQ(Logged("pong") + Logged("again"), 3);

  EXPECT_ERROR(HuLoader::Run("Entry", ""), Argument, "no type Entry");
  EXPECT_ERROR(HuLoader::Run("Test.Tools", ""), InvalidCast, "IHuEntrance");
  EXPECT_ERROR(HuLoader::Invoke("Test.Tools", "Pong"), MissingKey, "Pong");
  EXPECT_ERROR(HuLoader::InvokeWithParams("Test.Tools", "Repeat", {2, 2}), Argument, "do not fit");
  EXPECT_ERROR(HuLoader::Invoke("None", "Ping"), NullReference, "None");
  EXPECT_EQ(Logged("HuLoader Call None Ping  ty null?True"), 1);
}

TEST_F(HuLoaderTest, RefusesAnImageThatDoesNotFitThisBuild) {
  const std::string image = ReadFile(Testing::ModuleImageFile("first"));
  const auto changedAt = [&](std::size_t place) {
    return std::string(image).replace(place, 1, "?");
  };
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"MZ!", "no header"},
      {changedAt(2), "another version"},
      {image.substr(0, image.size() - 1), "its length"},
      {changedAt(63), "other headers"},
      // What the system's loader refuses itself: a version of ELF that is not the current one.
      {ModuleImage::Pack(std::string(ModuleImage::Unpack(image)).replace(EI_VERSION, 1, "\x02")),
       "cannot load the module"},
  };
  // Each arrives whole, with its digest, so it is wrong content and not a network to retry.
  for (const auto& [bytes, problem] : cases) {
    VerInfo::Start["code_hash"] = Host("dev/1/hu", bytes);
    EXPECT_ERROR(Await(HuLoader::LoadDll()), Content, problem);
  }
  for (const auto& [name, bytes, problem] : Testing::DamagedModules()) {
    VerInfo::Start["code_hash"] = Host("dev/1/hu", bytes);
    EXPECT_ERROR(Await(HuLoader::LoadDll()), Content, problem) << name;
  }
  EXPECT_FALSE(HuLoader::Ass());
  EXPECT_EQ(HuLoader::LoadedDllPath(), "");
  EXPECT_EQ(Logged("length: 3, header: [TOO SHORT]"), 1);
  EXPECT_EQ(Logged("header INVALID! Expected MZ(4D 5A), got: 4D 5A."), 1);
}

TEST_F(HuLoaderTest, MetadataMustCoverWhatIsCompiledIn) {
  Await(AssetLoader::UseSimulatedResPackage(source / "package"));
  EXPECT_ERROR(Await(HuLoader::LoadAmds()), Content, "Load AotMeta Engine.Tweening fail");
  WriteSource("package/" + HuLoader::AotMetaPath("Engine.Tweening"), "library Engine.Tweening\n");
  EXPECT_ERROR(Await(HuLoader::LoadAmds()), Content, "Engine.Tweening fail: TypesMissing");
  EXPECT_EQ(Metadata::Supplement("library Other"), MetadataResult::UnknownLibrary);
  EXPECT_EQ(Metadata::Supplement(Metadata::BlobOf("Engine.Core") + "More\n"), MetadataResult::Ok);

  Await(AssetLoader::UpdateResPackageAssets());
  Await(HuLoader::LoadAmds());
  EXPECT_EQ(Metadata::Supplement(Metadata::BlobOf("Engine.Base")), MetadataResult::Present);
  EXPECT_TRUE(HuLoader::LoadAmds().IsDone());
}

}  // namespace
