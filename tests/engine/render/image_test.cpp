#include "engine/render/image.h"

#include <zlib.h>

#include <array>

#include "engine/base/format.h"
#include "engine/content/asset_source.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::AllOf;
using testing::HasSubstr;

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xffffffff;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

/// A sound PNG file of one pixel whose header, with its checksum, claims `width` by `height`.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = Image({1, 1}, {255, 0, 0, 255}).EncodePng();
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, Crc32(std::string_view(png).substr(12, 17)));
  return png;
}

/// A chunk of a PNG file, with its length and checksum.
std::string Chunk(std::string_view type, std::string_view data) {
  std::string chunk(4, '\0');
  PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
  chunk.append(type).append(data).append(4, '\0');
  PutBigEndian(chunk, chunk.size() - 4, Crc32(std::string_view(chunk).substr(4, 4 + data.size())));
  return chunk;
}

/// A PNG file whose image data inflates to `rows`.
std::string PngOf(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced,
                  std::string_view rows) {
  std::string header(13, '\0');
  PutBigEndian(header, 0, width);
  PutBigEndian(header, 4, height);
  header[8] = static_cast<char>(depth);
  header[9] = static_cast<char>(colour);
  header[12] = interlaced ? 1 : 0;
  std::string data(compressBound(rows.size()), '\0');
  uLongf size = data.size();
  compress(reinterpret_cast<Bytef*>(data.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  data.resize(size);
  return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", data) + Chunk("IEND", "");
}

using ImageTest = Testing::EngineTest;

TEST_F(ImageTest, OneLargerThanATextureMayBeIsRefusedByTheSizeInItsHeader) {
  const std::vector<std::pair<std::string, const char*>> cases = {
      {PngClaiming(23176, 23176), "23176 by 23176"},
      {PngClaiming(8193, 1), "8193 by 1"},
      {PngClaiming(8192, 2049), "8192 by 2049"},
      {PngClaiming(0xffffffff, 0xffffffff), "4294967295 by 4294967295"},
      // An SVG file is drawn at twice its size unless its texture says otherwise.
      {R"(<svg width="3000" height="3000"></svg>)", "6000 by 6000"},
      {R"(<svg width="50in" height="1in"></svg>)", "9600 by 192"},
      {R"(<svg viewBox="0 0 4097 1"></svg>)", "8194 by 2"},
      {R"(<svg width="1e30" height="1"></svg>)", "by 2"},
  };
  for (const auto& [bytes, size] : cases) {
    WriteResource("huge.png", bytes);
    const std::optional<Error> error =
        Testing::ErrorOf([] { BuiltInResources().Load<Sprite>("huge.png"); });
    ASSERT_TRUE(error) << size;
    EXPECT_THAT(error->Message(),
                AllOf(HasSubstr("huge.png: bad image: it is "),
                      HasSubstr(std::string(size) +
                                " pixels, and an image may have at most 8192 on a side and "
                                "16777216 in all")));
  }
  WriteResource("dense.json", R"({"texture": {"file": "./art.svg", "density": 16}})");
  WriteResource("art.svg", R"(<svg width="600" height="100"></svg>)");
  EXPECT_ERROR(BuiltInResources().Load<Sprite>("dense"), Content, "9600 by 1600");

  WriteResource("largest.png", Image({Image::kLongestSide, 1}).EncodePng());
  EXPECT_EQ(BuiltInResources().Load<Sprite>("largest.png")->GetTexture()->Size(),
            Vec2i(Image::kLongestSide, 1));
}

TEST(PngTest, ImageDataThatInflatesPastItsRowsIsRefusedBeforeItIsDecoded) {
  // Rows of zeros, each after its filter byte, of no filter. An interlaced file has the rows of
  // seven passes, of every eighth pixel in every eighth row first; some passes may be empty.
  struct Case {
    Vec2i size;
    int depth, colour;
    bool interlaced;
    std::size_t rowBytes;
  };
  const std::vector<Case> cases = {
      {{3, 1}, 1, 0, false, 2},
      {{5, 2}, 8, 2, false, 2 * 16},
      {{3, 3}, 8, 6, true, 5 + 5 + 9 + 2 * 5 + 13},
      {{9, 2}, 16, 6, true, 17 + 9 + 17 + 33 + 73},
  };
  for (const auto& [size, depth, colour, interlaced, rowBytes] : cases) {
    const std::string rows(rowBytes, '\0');
    EXPECT_EQ(Image::Decode(PngOf(size.x, size.y, depth, colour, interlaced, rows)).Size(), size)
        << size.x << " by " << size.y;
    EXPECT_ERROR(Image::Decode(PngOf(size.x, size.y, depth, colour, interlaced, rows + '\0')),
                 Content,
                 Format("bad image: its image data inflates past the {0} bytes that its rows take",
                        rowBytes));
  }
  // One pixel, and 64 MiB after it: such a file is a thousandth of what it inflates to.
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 6, false, std::string(std::size_t{64} << 20, '\0'))),
               Content, "its image data inflates past the 5 bytes that its rows take");
}

TEST(SvgTest, IsDrawnAtTheSizeThatItStatesTimesItsScale) {
  const std::vector<std::tuple<const char*, int, Vec2i>> cases = {
      {R"(<svg width="40" height="20"></svg>)", 1, {40, 20}},
      {R"(<svg width = "40" height= '20'></svg>)", 3, {120, 60}},
      {R"(<svg viewBox="0,0,30,10"></svg>)", 2, {60, 20}},
      {R"(<svg stroke-width="9" width="40" viewBox="5 5 30 10"></svg>)", 1, {40, 10}},
      {R"(<svg width="100%" height="2em" viewBox="0 0 30 10"></svg>)", 1, {30, 10}},
      {R"(<svg width="1in" height="12pt"></svg>)", 1, {96, 16}},
      {R"(<svg width="2pc" height="1cm"></svg>)", 1, {32, 38}},
      {R"(<svg width="10.5" height="3.2"></svg>)", 2, {23, 7}},
  };
  for (const auto& [svg, scale, size] : cases) {
    EXPECT_EQ(Image::Decode(svg, scale).Size(), size) << svg;
  }
  for (const char* svg : {R"(<svg width="40"></svg>)", R"(<svg width="0" height="5"></svg>)",
                          R"(<svg height="5" viewBox="0 0 0 5"></svg>)"}) {
    EXPECT_ERROR(Image::Decode(svg), Content, "bad image: it has no size");
  }
}

}  // namespace
