/*
 * Checks that making, removing, reading and writing under the data folder never reaches beyond it.
 * The fixture puts two files in a neighbouring folder, the tests lay links to it in the way, and
 * each test ends by checking that those files are unchanged. Other obstacles are closed folders,
 * FIFOs, oversized files and very deep trees.
 */
#include "engine/base/own_folder.h"

#include <sys/stat.h>

#include <fstream>

#include "support/engine_test.h"
#include "support/unprivileged.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class OwnFolderTest : public Testing::EngineTest {
 protected:
  // The paths declared below are already set here, as members are initialized before the
  // constructor's body runs.
  OwnFolderTest() {
    WriteFile(outside / "precious.txt", "another program's");
    WriteFile(outside / "sub/precious2.txt", "another program's too");
  }

  Path root = host.dataFolder;
  Path outside = folder / "outside";

  void ExpectOutsideUntouched() const {
    EXPECT_EQ(ReadFile(outside / "precious.txt"), "another program's");
    EXPECT_EQ(ReadFile(outside / "sub/precious2.txt"), "another program's too");
  }
};

TEST_F(OwnFolderTest, RemovesAFolderWithAllInItButNothingThatItsLinksReach) {
  const Path own = root / "own";
  WriteFile(own / "closed/deeper/file", "bytes");
  fs::create_directory_symlink(outside, own / "to a folder outside");
  fs::create_symlink(outside / "precious.txt", own / "closed/to a file outside");
  // A link to itself, which can never be resolved, so it has to be removed as a link.
  fs::create_symlink("loop", own / "loop");
  ASSERT_EQ(mkfifo((own / "fifo").c_str(), 0644), 0);
  // The inner folder is closed first, because once the outer one is closed an ordinary user can no
  // longer reach it.
  fs::permissions(own / "closed/deeper", fs::perms::none);
  fs::permissions(own / "closed", fs::perms::none);

  {
    const Testing::Unprivileged asAnyUser;  // root would pass over the closed folders
    // Makes sure that the permissions really bind this process. Otherwise the removal would
    // succeed without having to deal with a closed folder.
    std::error_code closed;
    static_cast<void>(fs::status(own / "closed/deeper", closed));
    ASSERT_EQ(closed, std::errc::permission_denied);
    RemoveOwn(root, own);
  }
  // symlink_status does not follow links, so even a dangling link left at this path would be
  // noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
  ExpectOutsideUntouched();
}

/// The peak of resident memory since the last `ResetPeakMemory`, in KiB.
long PeakKibibytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The label is six characters long. stol skips the blanks after it and stops at the unit.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// Writing 5 to this file makes the kernel set the peak back to the memory resident now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(OwnFolderTest, RemovesATreeOfAnyDepthWithAFewDescriptorsAndLittleMemory) {
  // At six bytes a level, "level/" repeated comes to some 72,000 bytes, far over the 4,096 that
  // Linux takes in one path, so the bottom cannot be reached by its full path.
  constexpr int kLevels = 12'000;
  const Path own = root / "own";
  Testing::MakeDeepTree(own, kLevels);
  fs::create_directory_symlink(outside, own / "level/level/to a folder outside");

  ResetPeakMemory();
  const long before = PeakKibibytes();
  {
    // With eight descriptors to spare, the removal cannot keep one open for each level. The limit
    // ends with this block, before /proc is read again.
    const Testing::SpareDescriptors few(8);
    RemoveOwn(root, own);
  }
  // 16 << 10 KiB is 16 MiB, or about 1.4 KiB for each level.
  EXPECT_LT(PeakKibibytes() - before, 16 << 10) << "KiB more at the peak";
  EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
  ExpectOutsideUntouched();
}

TEST_F(OwnFolderTest, MakesEachLevelInPlaceOfWhatStandsThere) {
  WriteFile(root / "a", "a file in the folder's place");
  OwnFolder::Make(root, root / "a/b");
  fs::create_directory_symlink(outside, root / "a/b/c");

  const OwnFolder made = OwnFolder::Make(root, root / "a/b/c/d");
  WriteOwnFile(root, made.Where() / "file", "ours");
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / "a/b/c")));
  EXPECT_EQ(ReadFile(root / "a/b/c/d/file"), "ours");
  // One removal is the file "a", the other the link "c". Both gave way to real folders.
  EXPECT_EQ(Logged("is removed"), 2);
  ExpectOutsideUntouched();
  // Still just the file and "sub": had the link been followed, "d" would have been made here.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 2);

  // This path begins with the root but leaves it through "..", so comparing prefixes alone would
  // let it pass.
  EXPECT_ERROR(OwnFolder::Make(root, root / "../outside"), Argument, "does not lie in");
  EXPECT_ERROR(WriteOwnFile(root, outside / "file", ""), Argument, "does not lie in");

  // A data folder that is not there yet is made on first use, and has nothing to find until then.
  const Path unmade = root / "not/yet";
  EXPECT_FALSE(OwnFolder::Find(unmade, unmade / "Logs"));
  EXPECT_FALSE(fs::exists(unmade));
  OwnFolder::Make(unmade, unmade / "Logs");
  EXPECT_TRUE(fs::is_directory(unmade / "Logs"));
}

TEST_F(OwnFolderTest, ReadsOnlyARegularFileOfTheSizeThatItMayHave) {
  const Path file = root / "file";
  struct Case {
    const char* name;
    std::function<void()> put;
    std::optional<std::string> read;
  };
  const std::vector<Case> cases = {
      {"absent", [] {}, std::nullopt},
      {"a file that fits", [&] { WriteFile(file, "0123456789"); }, "0123456789"},
      {"a file too large", [&] { WriteFile(file, "0123456789+"); }, std::nullopt},
      {"a huge sparse file",
       [&] {
         WriteFile(file, "");
         // The file claims 16 GiB but takes up almost no disk space, so its size has to be checked
         // before its bytes are read.
         fs::resize_file(file, std::uintmax_t{16} << 30);
       },
       std::nullopt},
      {"a FIFO", [&] { mkfifo(file.c_str(), 0644); }, std::nullopt},
      {"a link to a file outside", [&] { fs::create_symlink(outside / "precious.txt", file); },
       std::nullopt},
      {"a folder", [&] { WriteFile(file / "inside", ""); }, std::nullopt},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    fs::remove_all(file);
    each.put();
    // The limit is inclusive: ten bytes are read, eleven are refused.
    EXPECT_EQ(ReadOwnFile(root, file, 10), each.read);
    // What it may not read is damage, and goes.
    EXPECT_EQ(fs::exists(fs::symlink_status(file)), each.read.has_value());
  }
  // All cases but the absent file and the one that fits.
  EXPECT_EQ(Logged("is removed"), 5);
  ExpectOutsideUntouched();
}

}  // namespace
}  // namespace Engine
