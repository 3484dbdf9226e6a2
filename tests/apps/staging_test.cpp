/*
 * Checks how a source folder is copied before it is checked or published, above all what happens
 * to links, special files and files that are too large. Most tests go through `Verdict`, which
 * runs the check and then a real publish on the same source and requires them to agree. A source
 * without problems is therefore published as a side effect, and later lines read the result from
 * the site and the app. The rest make a `StagedSource` directly, to look into the copy and to see
 * when it is removed.
 */
#include "content/staging.h"

#include <sys/stat.h>
#include <unistd.h>

#include "content/content_check.h"
#include "content/publisher.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/package/bundle.h"
#include "engine/render/image.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::Content;

class StagingTest : public Testing::SiteTest {
 protected:
  // Gives every test a sound package to start from, so that the problems found are those of what
  // the test adds.
  StagingTest() { WriteSource("package/A/a.bytes", "a"); }

  // What check and publish say of the source, which must be the same.
  Problems Verdict() const {
    const Problems checked = CheckContent(source, {});
    const std::optional<Error> error = Testing::ErrorOf([&] {
      Quarn::Content::Publish({source, Testing::ModuleImageFile("first"), site.Url(), folder});
    });
    const std::string published = error ? error->Message() : "";
    // Each problem of the check must stand in the error of the publish. The next line covers the
    // other side: with no problems there must be no error.
    for (const std::string& line : checked) EXPECT_THAT(published, testing::HasSubstr(line));
    EXPECT_EQ(checked.empty(), !error) << published;
    return checked;
  }

  // Every file that publishing wrote, in the app and in the site's bundles.
  std::string Published() const {
    // The contents run together, so that one search covers all of them.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "site")) {
      if (entry.is_regular_file()) all += ReadFile(entry.path());
    }
    for (const auto& entry : fs::recursive_directory_iterator(host.appFolder)) {
      if (entry.is_regular_file()) all += ReadFile(entry.path());
    }
    return all;
  }
};

TEST_F(StagingTest, ALinkThatLeadsOutOfTheSourceIsRefusedAndNothingThatItPointsToIsRead) {
  WriteFile(folder / "secret.txt", "the secret");
  fs::create_symlink(folder / "secret.txt", source / "package/A/secret.txt");
  fs::create_symlink("/etc", source / "app/etc");
  // Read from `package/A`, the three steps up lead to `package`, to the source and to the folder
  // that holds it, where the secret is.
  fs::create_symlink("../../../secret.txt", source / "package/A/relative.txt");
  fs::create_symlink(folder / "nothing", source / "package/A/dangling");
  EXPECT_THAT(Verdict(),
              testing::ElementsAre(
                  "app/etc: it is a link that leads out of the source folder, which is not read",
                  "package/A/dangling: it is a link that leads nowhere",
                  "package/A/relative.txt: it is a link that leads out of the source folder, "
                  "which is not read",
                  "package/A/secret.txt: it is a link that leads out of the source folder, which "
                  "is not read"));
  EXPECT_FALSE(fs::exists(site.Folder() / "status.json"));

  // Once they are gone, nothing of them is published.
  for (const char* link :
       {"package/A/secret.txt", "app/etc", "package/A/relative.txt", "package/A/dangling"}) {
    // `remove` deletes the link and not what it points to, so the secret is still on the disk when
    // the published files are searched for it.
    fs::remove(source / link);
  }
  EXPECT_THAT(Verdict(), testing::IsEmpty());
  EXPECT_THAT(Published(), testing::Not(testing::HasSubstr("the secret")));
}

TEST_F(StagingTest, ALinkInsideTheSourceIsCopiedAsWhatItPointsToAndALoopIsRefused) {
  WriteSource("package/Shared/b.bytes", "shared");
  fs::create_symlink("../Shared/b.bytes", source / "package/A/b.bytes");
  fs::create_symlink("Shared", source / "package/Also");
  EXPECT_THAT(Verdict(), testing::IsEmpty());
  EXPECT_TRUE(fs::exists(site.Folder() / "dev/1/res/iOS" / BundleFileOf("A/b.bytes")));
  EXPECT_TRUE(fs::exists(site.Folder() / "dev/1/res/iOS" / BundleFileOf("Also/b.bytes")));

  // Links within links to one folder, ten at each of eight levels, would copy it 10⁸ times.
  for (int level = 0; level < 8; ++level) {
    fs::create_directories(source / Format("package/L{0}", level));
    for (int i = 0; i < 10; ++i) {
      // The target is read from the folder of the link, so this leads from one level to the next.
      // That level may not exist yet, as a link can be made before its target.
      fs::create_symlink(Format("../L{0}", level + 1),
                         source / Format("package/L{0}/to{1}", level, i));
    }
  }
  WriteSource("package/L8/a.bytes", std::string(1 << 20, 'a'));
  for (int i = 0; i < 1000; ++i) {
    // Separate copies for these links would take about 1000 MiB.
    fs::create_symlink("../L8/a.bytes", source / Format("package/A/same{0}.bytes", i));
  }
  const Problems linked = Verdict();
  EXPECT_THAT(linked, testing::Contains("package/L0/to1: it is a link to the folder that "
                                        "package/L0/to0 leads to already, and a folder is copied "
                                        "through one link at most"));
  // Nine at each level below the first link, and ten in each folder where it stands.
  EXPECT_EQ(linked.size(), 8U * 9 + 7U * 10);
  for (int level = 0; level < 8; ++level) fs::remove_all(source / Format("package/L{0}", level));
  {
    const StagedSource staged(source);
    // The copy of the file has a thousand names and takes its room once.
    EXPECT_EQ(fs::hard_link_count(staged.Folder() / "package/A/same999.bytes"), 1000U);
  }
  for (int i = 0; i < 1000; ++i) fs::remove(source / Format("package/A/same{0}.bytes", i));

  fs::create_symlink("..", source / "package/A/up");
  fs::create_symlink("..", source / "app/top");
  fs::create_symlink("second", source / "package/first");
  fs::create_symlink("first", source / "package/second");
  fs::create_directories(source / "package/C");
  // Neither this link nor the one in `D` leads to a folder that holds it. The loop closes only
  // once one is followed into the other, so it is reported at `C/d/c` and at `D/c/d`.
  fs::create_symlink("../D", source / "package/C/d");
  fs::create_directories(source / "package/D");
  fs::create_symlink("../C", source / "package/D/c");
  EXPECT_THAT(
      Verdict(),
      testing::ElementsAre(
          "app/top: it is a link to a folder that holds it, which would repeat forever",
          "package/A/up: it is a link to a folder that holds it, which would repeat forever",
          "package/C/d/c: it is a link to a folder that holds it, which would repeat forever",
          "package/D/c/d: it is a link to a folder that holds it, which would repeat forever",
          "package/first: it is a link that leads round to itself",
          "package/second: it is a link that leads round to itself"));
}

TEST_F(StagingTest, AFifoAndAFileLargerThanABundleMayHoldAreRefusedUnread) {
  // Opening a FIFO to read waits until something opens it to write, and nothing here does, so
  // reading it would hang the test.
  ASSERT_EQ(mkfifo((source / "package/A/pipe").c_str(), 0644), 0);
  // Sparse, so that it takes no room.
  const Path large = source / "package/A/large.bytes";
  WriteFile(large, "");
  fs::resize_file(large, Bundle::kLargestFile + 1);
  const Path largest = source / "package/A/largest.bytes";
  WriteFile(largest, "");
  // Exactly at the limit, 134217728 bytes. It is missing from the problems below, so the limit
  // itself is still allowed.
  fs::resize_file(largest, Bundle::kLargestFile);
  EXPECT_THAT(Verdict(),
              testing::ElementsAre("package/A/large.bytes: it has 134217729 bytes or more, and a "
                                   "file of a bundle may have at most 128 MiB",
                                   "package/A/pipe: it is a FIFO, which is never read"));
}

TEST_F(StagingTest, TheCopyGoesWithTheStagingAndHoldsNoLinks) {
  fs::create_symlink("a.bytes", source / "package/A/b.bytes");
  Path copy;
  {
    const StagedSource staged(source);
    // Kept past the block, to see that the copy goes when `staged` does.
    copy = staged.Folder();
    EXPECT_THAT(staged.GetProblems(), testing::IsEmpty());
    EXPECT_FALSE(fs::is_symlink(copy / "package/A/b.bytes"));
    EXPECT_EQ(ReadFile(copy / "package/A/b.bytes"), "a");
  }
  EXPECT_FALSE(fs::exists(copy));

  // A copy that is kept replaces only a copy, and is staged again as it stands.
  const Path kept = folder / "kept";
  WriteFile(kept / "mine.txt", "mine");
  // The folder holds a file that no staging wrote, so it is refused and not replaced.
  EXPECT_ERROR(StagedSource(source, kept), Argument, "would be replaced, but is no staged copy");
  EXPECT_ERROR(StagedSource(source, source / "package/copy"), Argument, "overlaps the source");
  fs::remove_all(kept);
  WriteSource("app/Resources/ring.svg", R"(<svg width="4" height="2"><circle r="1"/></svg>)");
  WriteSource("app/Resources/ring.json", R"({"texture": {"file": "./ring.svg", "density": 3}})");
  // This object is gone at the end of the statement, but the next line still reads `kept`: a copy
  // in a folder that the caller names is left there.
  EXPECT_THAT(StagedSource(source, kept).GetProblems(), testing::IsEmpty());
  // 4 by 2 at the record's density 3. The drawing gets its density in its name, beside the usual
  // one.
  EXPECT_EQ(Image::Decode(ReadFile(kept / "app/Resources/ring@3x.svg")).Size(), Vec2i(12, 6));
  // In the kept copy `ring.svg` holds pixels already, and the drawing at density 3 that its record
  // asks for stands beside it. So there is nothing to report, and the bytes must come through
  // unchanged.
  const StagedSource again(kept, folder / "again");
  EXPECT_THAT(again.GetProblems(), testing::IsEmpty());
  EXPECT_EQ(ReadFile(folder / "again/app/Resources/ring.svg"),
            ReadFile(kept / "app/Resources/ring.svg"));
}

}  // namespace
