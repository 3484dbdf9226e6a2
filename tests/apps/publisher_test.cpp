/*
 * Publishes small source trees into a temporary site and checks what lands in the site and app
 * folders, or how a bad source is refused. Most tests write files under the fixture's source
 * folder, publish, and then read the folders back or compare the error text. Tests of a refusal
 * often publish a good source first and keep the text of `status.json`, so that they can show the
 * failed attempt left it as it was. Two tests go past the publisher: one loads published drawings
 * through the player's asset loader, and one asks the content server for a file outside its
 * folder.
 */
#include "content/publisher.h"

#include <chrono>
#include <fstream>

#include "assets/asset_loader.h"
#include "content/content_check.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include "engine/net/http.h"
#include "engine/package/package_manifest.h"
#include "support/damaged_modules.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::Content;
using Quarn::GameFramework::AssetLoader;

using PublisherTest = Testing::SiteTest;

TEST_F(PublisherTest, UnchangedBundlesKeepTheirNamesAndRemovedAppFilesGo) {
  WriteSource("package/A/a.bytes", "a");
  WriteSource("package/B/b.bytes", "b");
  WriteSource("app/old.txt", "");
  Publish();
  const std::string a = BundleFileOf("A/a.bytes");
  const std::string b = BundleFileOf("B/b.bytes");

  // The second run happens nine hours ahead of UTC and after the unchanged file is written anew. A
  // bundle name that depended on local time or on a file's modification time would differ here;
  // one that follows the contents stays the same.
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

  // Calls the library's function by its qualified name, since a plain `Publish` finds the
  // fixture's helper, which is not given an output folder.
  const auto publishTo = [&](const Path& out) {
    Quarn::Content::Publish({source, Testing::ModuleImageFile("first"), site.Url(), out});
  };
  EXPECT_ERROR(publishTo(source), Argument, "overlaps the source");
  // The file stands where the app would be written, so publishing there would replace work that no
  // earlier publish made.
  WriteFile(folder / "mine/app/work.txt", "");
  EXPECT_ERROR(publishTo(folder / "mine"), Argument, "not a published app");
}

TEST_F(PublisherTest, RefusesAPackageWhoseManifestIsLargerThanAPlayerReads) {
  Publish();
  const std::string status = ReadFile(site.Folder() / "status.json");
  // Names near the longest that a path may have, so that a few thousand files are enough.
  std::string deep = "package";
  // Thirteen levels of 251 characters each, slash included, after the 7 of `package` give 3270.
  // Each name stays below the 255 bytes that common file systems allow.
  for (int i = 0; i < 13; ++i) deep += "/" + std::string(250, 'd');
  // Gives 3270 + 250 = 3520 characters for a file's path, not counting the last slash. With a
  // limit of 16 MiB the next line then comes to 16777216 / 3520 + 1 = 4767 files.
  const std::size_t each = deep.size() + 250;
  const std::size_t count = static_cast<std::size_t>(PackageManifest::kLargestText) / each + 1;
  fs::create_directories(source / deep);
  for (std::size_t i = 0; i < count; ++i) {  // without a sync for each, which would take long
    const std::string number = std::to_string(i);
    // The temporary stream creates an empty file and closes it at the end of the statement.
    // Padding to 244 and adding `.bytes` makes each name 250 long, and as the padding is no digit,
    // 1 and 11 still give different names.
    std::ofstream{source / deep / (number + std::string(244 - number.size(), 'f') + ".bytes")};
  }
  EXPECT_ERROR(Publish("second"), Content, "and a player reads at most 16 MiB");
  EXPECT_EQ(ReadFile(site.Folder() / "status.json"), status);
}

TEST_F(PublisherTest, RefusesAModuleWhoseSharedObjectIsCutOrDamaged) {
  Publish();
  const std::string status = ReadFile(site.Folder() / "status.json");
  const Path module = folder / "damaged.image";
  for (const auto& [name, image, problem] : Testing::DamagedModules()) {
    WriteFile(module, image);
    EXPECT_ERROR(Quarn::Content::Publish({source, module, site.Url(), folder}), Content, problem)
        << name;
  }
  // Refused before it is read.
  fs::resize_file(module, Http::kMaxBodyBytes + 1);
  // `resize_file` has grown the last damaged image to 512 × 1048576 + 1 = 536870913 bytes, one
  // past the limit. The message about its size, and not the one about its damage, shows which
  // check comes first.
  EXPECT_ERROR(Quarn::Content::Publish({source, module, site.Url(), folder}), Content,
               "the module image has 536870913 bytes, and a player downloads at most 512 MiB");
  EXPECT_EQ(ReadFile(site.Folder() / "status.json"), status);
}

TEST_F(PublisherTest, RefusesAModuleThatCrashesTheLoaderAndSaysHowItEnded) {
  Publish();
  const std::string status = ReadFile(site.Folder() / "status.json");
  const Path module = folder / "damaged.image";
  for (const auto& [name, image, problem] : Testing::ModulesThatCrashTheLoader()) {
    WriteFile(module, image);
    // Taken as a value so that two parts of one message can be checked: the module's path with
    // what was tried, and how the loading ended. Getting an error at all shows that the crash did
    // not end the publishing process.
    const std::optional<Error> refused =
        Testing::ErrorOf([&] { Quarn::Content::Publish({source, module, site.Url(), folder}); });
    // Stops the test here, because the next lines read through the optional.
    ASSERT_TRUE(refused) << name;
    EXPECT_THAT(refused->Message(),
                testing::HasSubstr(module.string() + ": loading it as a player would "))
        << name;
    EXPECT_THAT(refused->Message(), testing::HasSubstr(problem)) << name;
  }
  EXPECT_EQ(ReadFile(site.Folder() / "status.json"), status);
}

TEST_F(PublisherTest, ImagesThatThePlayerWouldRefuseAreRefusedTogetherBeforeAnythingIsWritten) {
  WriteSource("package/A/sound.svg", R"(<svg width="20" height="20"><circle r="9"/></svg>)");
  WriteSource("package/A/sound.png", Image({4, 4}).EncodePng());
  WriteSource("package/A/cut.svg", "<svg width=\"20\"\n height=\"20\"><circle r=\"9\"");
  WriteSource("package/A/notes.svg", "a text file\nnamed as a drawing");
  WriteSource("package/A/used.svg",
              "<svg width=\"20\" height=\"20\">\n<circle id=\"c\" r=\"9\"/>\n<use href=\"#c\"/>"
              "</svg>");
  // Read by a texture record, which would find it still an SVG file: it is told once all the same.
  WriteSource(
      "package/A/used.json",
      R"({"components": [{"type": "SpriteRenderer", "sprite": {"texture": {"file": "./used.svg"}}}]})");
  // PNG files are decoded and not drawn, so the problem expected for this one names no density.
  WriteSource("package/A/text.png", "not an image");
  // A drawing already, as in a copy staged before, but without the one at the density asked for.
  WriteSource("package/A/held.svg", Image({4, 4}).EncodePng());
  WriteSource("package/A/held.json", R"({"texture": {"file": "./held.svg", "density": 4}})");
  // Drawn four times as densely as usual where a texture record says so, and then too large.
  WriteSource("app/Resources/UI/wide.svg", R"(<svg width="600" height="100"></svg>)");
  // Density 16 makes 600 by 100 into 9600 by 1600 pixels. At density 2 it would be 1200 by 200,
  // which is not refused, so only the record's density may appear in the error.
  WriteSource("app/Resources/UI/wide.json",
              R"({"texture": {"file": "./wide.svg", "density": 16}})");
  const std::optional<Error> error = Testing::ErrorOf([&] { Publish(); });
  ASSERT_TRUE(error);
  EXPECT_THAT(
      error->Message(),
      testing::AllOf(
          testing::HasSubstr("package/A/cut.svg: at density 2: bad image: it is not an SVG file: "
                             "line 2: unclosed token"),
          testing::HasSubstr("package/A/notes.svg: at density 2: bad image: it is not an SVG "
                             "file: line 1: syntax error"),
          testing::HasSubstr("package/A/used.svg: at density 2: bad image: <use> is not drawn, "
                             "on line 3"),
          testing::HasSubstr("package/A/text.png: bad image: it is not a PNG file"),
          testing::HasSubstr(
              "package/A/held.svg: it holds a drawing already, but none at density 4"),
          testing::HasSubstr("app/Resources/UI/wide.svg: at density 16: bad image: it "
                             "is 9600 by 1600 pixels"),
          testing::Not(testing::HasSubstr("sound")),
          testing::Not(testing::HasSubstr("wide.svg: at density 2"))));
  // Both files are reached twice, as an image and through the record that names them. Counting the
  // lines that mention each one shows that the second visit adds no second problem.
  for (const std::string refused : {"used.svg", "wide.svg"}) {
    EXPECT_EQ(std::ranges::count(
                  SplitLines(error->Message()), true,
                  [&](const std::string& line) { return line.find(refused) != std::string::npos; }),
              1)
        << refused << " in " << error->Message();
  }
  // Nothing was published earlier in this test, so either path could exist only if the refused
  // attempt had written it.
  EXPECT_FALSE(fs::exists(host.appFolder / "StreamingAssets"));
  EXPECT_FALSE(fs::exists(site.Folder() / "status.json"));
}

TEST_F(PublisherTest, SvgFilesArePublishedDrawnAtEachDensityThatContentGivesThem) {
  const std::string ring =
      R"(<svg width="20" height="10"><circle cx="10" cy="5" r="4" fill="#ff0000"/></svg>)";
  WriteSource("package/Art/ring.svg", ring);
  WriteSource("package/Art/dense.json", R"({"texture": {"file": "./ring.svg", "density": 4}})");
  WriteSource("app/Resources/UI/ring.svg", ring);
  WriteSource("package/Art/builtin.json",
              R"({"texture": {"file": "builtin:UI/ring.svg", "density": 3}})");
  Publish();
  // The published file keeps its `.svg` name but holds pixels. Without a record the density is 2,
  // so 20 by 10 becomes 40 by 20, and the circle's centre at (10, 5) falls on pixel (20, 10).
  const Image app = Image::Decode(ReadFile(host.appFolder / "Resources/UI/ring.svg"));
  EXPECT_EQ(app.Size(), Vec2i(40, 20));
  EXPECT_EQ(app.At(20, 10), (Color32{255, 0, 0, 255}));
  // Density 4 is asked for only by `dense.json`, for the ring in `package/Art`. The app's ring has
  // the same file name and must not get that drawing too.
  EXPECT_FALSE(fs::exists(host.appFolder / "Resources/UI/ring@4x.svg"));

  // The player reads them under the names that content gives them.
  PassGate();
  AssetLoader::Init();
  Await(AssetLoader::UpdateResPackageAssets());
  // Gives the texture, or null when the sprite does not load.
  const auto load = [&](const std::string& path) {
    const auto sprite = Await(AssetLoader::LoadAsset<Sprite>(AssetLoader::Global(), path));
    return sprite ? sprite->GetTexture() : nullptr;
  };
  const auto dense = load("Art/dense.json");
  ASSERT_TRUE(dense);
  // 20 by 10 at density 4. The same file loaded by its own path below has no record and comes out
  // at density 2, so both drawings were published side by side.
  EXPECT_EQ(dense->Size(), Vec2i(80, 40));
  EXPECT_EQ(dense->Density(), 4);
  EXPECT_EQ(load("Art/ring.svg")->Size(), Vec2i(40, 20));
  const auto builtIn = load("Art/builtin.json");
  ASSERT_TRUE(builtIn);
  EXPECT_EQ(builtIn->Size(), Vec2i(60, 30));
}

// Work that the library cannot stop once begun is stopped with its child.
TEST_F(PublisherTest, ADrawingThatPassesTheChildsLimitsIsRefusedInBoundedTime) {
  const auto svg = [](const std::string& body, int side) {
    return Format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}">{1}</svg>)",
                  side, body);
  };
  // Each rectangle covers the whole picture and is half transparent, so it has to be blended over
  // those before it. At density 2 that is 4096 by 4096 pixels, 3000 times over.
  std::string rects;
  for (int i = 0; i < 3000; ++i) {
    rects += R"(<rect width="2048" height="2048" fill="#808080" fill-opacity="0.5"/>)";
  }
  // With 20,000 stops and 10,000 shapes filled from the one gradient, there are 200 million pairs
  // of shape and stop.
  std::string stops;
  for (int i = 0; i < 20'000; ++i) stops += Format(R"(<stop offset="{0}"/>)", i / 20'000.0);
  std::string shapes;
  for (int i = 0; i < 10'000; ++i) shapes += R"x(<rect width="4" height="4" fill="url(#g)"/>)x";
  WriteSource("package/A/rects.svg", svg(rects, 2048));
  // A single-precision number near 10,000,000 moves in steps of 1, so adding a dash of 0.1 to it
  // leaves it unchanged.
  WriteSource(
      "package/A/dashes.svg",
      svg(R"(<line x1="10000000" x2="10000001" stroke="red" stroke-dasharray="0.1"/>)", 100));
  WriteSource("package/A/stops.svg",
              svg("<linearGradient id=\"g\">" + stops + "</linearGradient>" + shapes, 512));
  // An ordinary icon draws.
  WriteSource("package/A/ring.svg",
              svg(R"(<circle cx="192" cy="192" r="150" fill="none" stroke="black" )"
                  R"(stroke-width="40"/>)",
                  384));
  const auto started = std::chrono::steady_clock::now();
  const Problems problems = CheckContent(source, {});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  ASSERT_EQ(problems.size(), 3U) << Join(problems, "\n");
  // Which limit a drawing meets first can depend on the machine, so any of these will do.
  const std::vector<std::string> stopped = {
      "took more than 20 s", "took more than 10 s of the processor", "took more than 1024 MiB",
      "more than the 1024 MiB that it may use"};
  for (const std::string& line : problems) {
    EXPECT_TRUE(std::ranges::any_of(stopped, [&](const std::string& limit) {
      return line.find(limit) != std::string::npos;
    })) << line;
  }
  // The list is exact and ordered by path, so it also shows that `ring.svg` brought no problem.
  EXPECT_THAT(problems, testing::ElementsAre(testing::StartsWith("package/A/dashes.svg: at "
                                                                 "density 2: drawing it took"),
                                             testing::StartsWith("package/A/rects.svg"),
                                             testing::StartsWith("package/A/stops.svg")));
}

TEST_F(PublisherTest, MakesAnOutputFolderThatIsGivenRelatively) {
  const Path image = Testing::ModuleImageFile("first");
  // Changes the working directory of the whole process, so that `source` and `out` are both found
  // in the test's folder.
  fs::current_path(folder);
  Quarn::Content::Publish({"source", image, site.Url(), "out"});
  EXPECT_TRUE(fs::exists(folder / "out/site/status.json"));
}

TEST_F(PublisherTest, TheServerKeepsToItsFolderAndItsPort) {
  WriteFile(folder / "secret", "secret");
  // `%2e%2e%2f` decodes to `../`, and the file stands beside the site folder. A server that joined
  // the decoded path to its folder unchecked would send it.
  EXPECT_FALSE(Await(Http::Get({.url = site.Url() + "/%2e%2e%2fsecret"})).Succeeded());
  const int port = std::stoi(site.Url().substr(site.Url().rfind(':') + 1));
  // The fixture's server still holds this port, so a second one cannot be made on it.
  EXPECT_ERROR(ContentServer(folder, port), Io,
               "cannot listen on port " + std::to_string(port) +
                   ": Address already in use; --port 0 picks a free one");
}

TEST_F(PublisherTest, AManifestCannotNameWhatIsNotABundle) {
  const std::string digest(64, 'a');
  // The first digest keeps the right length, 3 + 61 = 64, so it is refused for its characters and
  // not for being short. The last bundle needs one that the manifest does not have.
  const std::vector<std::pair<BundleInfo, const char*>> cases = {
      {{.sha256 = "../" + digest.substr(3), .size = 1}, "malformed digest"},
      {{.sha256 = digest, .size = -1}, "impossible size"},
      {{.sha256 = digest, .size = 1, .needs = {"other"}}, "not listed"},
  };
  for (const auto& [bundle, problem] : cases) {
    const std::string text = PackageManifest::Write({bundle});
    // The version is worked out from the same text, so the refusal comes from the bundle's entry
    // and not from a version that does not match.
    EXPECT_ERROR(PackageManifest(text, PackageManifest::VersionOf(text)), Content, problem);
  }
}

}  // namespace
