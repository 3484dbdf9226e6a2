#include "engine/package/bundle.h"

#include <fstream>
#include <random>

#include "support/engine_test.h"
#include "support/memory.h"

namespace {

using namespace Engine;

constexpr auto kTable = "Assets/AaResources/LocStrings/cn.csv";

/// The archive of one file, whose headers say that it inflates to `claimed` bytes.
std::string PackClaiming(const std::string& bytes, std::uint32_t claimed) {
  std::string zip = Bundle::Pack({{kTable, bytes}});
  for (const std::size_t at : {std::size_t{22}, zip.find("PK\1\2") + 24}) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(claimed >> (8 * i));
  }
  return zip;
}

TEST(BundleTest, ReadsEachFileWhole) {
  std::string noise(200'000, '\0');
  std::ranges::generate(noise, std::independent_bits_engine<std::mt19937, 8, unsigned>());
  const std::map<std::string, std::string> files = {
      {"Assets/A/empty.txt", ""}, {"Assets/A/note.txt", "hello"}, {"Assets/A/noise.bytes", noise}};
  const Bundle bundle("Assets/A", Bundle::Pack(files));
  for (const auto& [path, bytes] : files) EXPECT_EQ(bundle.Read(path), bytes) << path;
  EXPECT_ERROR(bundle.Read("Assets/A/absent.txt"), Content, "cannot read Assets/A/absent.txt");
  EXPECT_ERROR(Bundle("Assets/B", Bundle::Pack(files).substr(1)), Content,
               "the bundle Assets/B is not a zip archive");
}

TEST(BundleTest, RefusesAFileLargerThanItMayBeOrThanItsDirectorySays) {
  const std::string ones(1 << 20, '1');
  const std::vector<std::tuple<std::string, std::uint32_t, std::string>> cases = {
      {"hello", 0x80000000,
       "is 2147483648 bytes, and a file in a bundle may have at most 134217728"},
      {ones, 1000, "inflates past the 1000 bytes that the bundle's directory gives"},
      {ones, ones.size() - 1, "inflates past the 1048575 bytes that the bundle's directory gives"},
      {ones, ones.size() + 1, "ends before the 1048577 bytes that the bundle's directory gives"},
  };
  for (const auto& [bytes, claimed, reason] : cases) {
    const Bundle bundle("Assets/AaResources/LocStrings", PackClaiming(bytes, claimed));
    EXPECT_ERROR(bundle.Read(kTable), Content,
                 std::string("cannot read ") + kTable +
                     " in the bundle Assets/AaResources/LocStrings: it " + reason);
  }
}

TEST(BundleTest, HoldsOnlyWhatAFileInflatesToWhateverItsDirectoryClaims) {
  const Bundle bundle("Assets/AaResources/LocStrings",
                      PackClaiming(std::string(100, 'x'), Bundle::kLargestFile));
  const std::int64_t growth = Testing::PeakGrowth([&] {
    EXPECT_ERROR(bundle.Read(kTable), Content,
                 "ends before the 134217728 bytes that the bundle's directory gives");
  });
  EXPECT_LT(growth, 8 << 20);
}

}  // namespace
