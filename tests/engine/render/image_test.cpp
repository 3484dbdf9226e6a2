#include "engine/render/image.h"

#include <SDL_image.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <random>

#include "engine/base/format.h"
#include "engine/content/asset_source.h"
#include "engine/package/bundle.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/memory.h"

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

/// A PNG file whose image data inflates to `rows`, with the chunks `before` ahead of its data.
std::string PngOf(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced,
                  std::string_view rows, const std::string& before = "") {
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
  return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + before + Chunk("IDAT", data) +
         Chunk("IEND", "");
}

using ImageTest = Testing::EngineTest;

TEST_F(ImageTest, OneLargerThanATextureMayBeIsRefusedByTheSizeInItsHeader) {
  const std::vector<std::pair<std::string, const char*>> cases = {
      {PngClaiming(23176, 23176), "23176 by 23176"},
      {PngClaiming(8193, 1), "8193 by 1"},
      {PngClaiming(8192, 2049), "8192 by 2049"},
      {PngClaiming(0xffffffff, 0xffffffff), "4294967295 by 4294967295"},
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
  WriteResource("largest.png", Image({Image::kLongestSide, 1}).EncodePng());
  EXPECT_EQ(BuiltInResources().Load<Sprite>("largest.png")->GetTexture()->Size(),
            Vec2i(Image::kLongestSide, 1));
}

TEST_F(ImageTest, AnSvgFileIsDrawnOnlyWhenContentIsPublished) {
  // As publish would not leave it: the file itself, placed past the publisher in a bundle.
  const std::string svg = R"(<svg width="20" height="20"><rect width="20" height="20"/></svg>)";
  WriteResource("art.svg", svg);
  EXPECT_ERROR(BuiltInResources().Load<Sprite>("art.svg"), Content,
               "art.svg: bad image: it is an SVG file, which is drawn only when content is "
               "published");
  const Bundle bundle("art.zip", Bundle::Pack({{"Assets/Art/art.svg", svg}}));
  EXPECT_ERROR(Texture::FromFile(
                   {"Assets/Art/art.svg", bundle.Read("Assets/Art/art.svg"), BuiltInResources()}),
               Content, "Assets/Art/art.svg: bad image: it is an SVG file");

  // Drawn at 2 only, it has no drawing at another density.
  WriteDrawnSvg("art.svg", svg);
  WriteResource("dense.json", R"({"texture": {"file": "./art.svg", "density": 4}})");
  EXPECT_ERROR(BuiltInResources().Load<Sprite>("dense"), Content,
               "art.svg: it has no drawing at density 4, which publishing makes");
  WriteDrawnSvg("art.svg", svg, {4});
  EXPECT_EQ(BuiltInResources().Load<Sprite>("dense")->GetTexture()->Size(), Vec2i(80, 80));
  EXPECT_EQ(BuiltInResources().Load<Sprite>("art.svg")->GetTexture()->Size(), Vec2i(40, 40));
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

/// What the image library makes of `png`, in rows from the bottom.
Image LibraryDecode(const std::string& png) {
  SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* decoded = IMG_LoadPNG_RW(stream);
  SDL_RWclose(stream);
  if (!decoded) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  Image image({rgba->w, rgba->h});
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.At(0, y), static_cast<char*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch,
                rgba->w * sizeof(Color32));
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(decoded);
  return image;
}

TEST(PngTest, EveryColourTypeDepthAndInterlaceDecodesAsTheImageLibraryDecodesIt) {
  // Noise under every filter, which each row picks in turn; a palette with an entry for each
  // index, and a transparent colour that some pixels have, since the noise is of few values.
  std::mt19937 random(7);
  const auto noise = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 * 85);
    return bytes;
  };
  const std::vector<std::pair<int, std::vector<int>>> depths = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  const Vec2i size(13, 11);
  int cases = 0;
  for (const auto& [colour, allowed] : depths) {
    for (const int depth : allowed) {
      for (const bool interlaced : {false, true}) {
        for (const bool keyed : {false, true}) {
          // The library makes up colours for a grey file's transparent value, and compares a
          // colour of sixteen bits with its key in eight; those are below.
          if (keyed && (colour == 0 || colour >= 4 || (colour == 2 && depth == 16))) continue;
          std::string before;
          if (colour == 3) before += Chunk("PLTE", noise(3 << depth));
          if (keyed && colour == 3) before += Chunk("tRNS", noise(1 << depth));
          if (keyed && colour != 3) {
            const char value = depth == 8 || depth == 16 ? '\x55' : '\x01';
            before +=
                Chunk("tRNS", colour == 0 ? std::string{'\0', value}
                                          : std::string{'\0', value, '\0', value, '\0', value});
          }
          const int channels = std::array{1, 0, 3, 1, 2, 0, 4}[colour];
          std::string rows;
          for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
            const std::array<int, 7> x{0, 4, 0, 2, 0, 1, 0}, y{0, 0, 4, 0, 2, 0, 1};
            const std::array<int, 7> xStep{8, 8, 4, 4, 2, 2, 1}, yStep{8, 8, 8, 4, 4, 2, 2};
            const int columns =
                interlaced ? (size.x - x[pass] + xStep[pass] - 1) / xStep[pass] : size.x;
            const int count =
                interlaced ? (size.y - y[pass] + yStep[pass] - 1) / yStep[pass] : size.y;
            for (int row = 0; columns > 0 && row < count; ++row) {
              rows += static_cast<char>(row % 5);
              rows += noise((columns * channels * depth + 7) / 8);
            }
          }
          const std::string png = PngOf(size.x, size.y, depth, colour, interlaced, rows, before);
          const Image expected = LibraryDecode(png);
          const Image decoded = Image::Decode(png);
          ASSERT_EQ(decoded.Size(), size);
          ASSERT_EQ(expected.Size(), size) << SDL_GetError();
          const std::string variant =
              Format("colour type {0} at depth {1}{2}{3}", colour, depth,
                     interlaced ? ", interlaced" : "", keyed ? ", with transparency" : "");
          for (int i = 0; i < size.x * size.y; ++i) {
            ASSERT_EQ(decoded.Data()[i], expected.Data()[i]) << variant << ", pixel " << i;
          }
          ++cases;
        }
      }
    }
  }
  EXPECT_EQ(cases, 40);

  // The transparent value of a grey or colour file is compared at the file's own depth.
  const std::vector<std::tuple<int, int, std::string, std::string, std::vector<Color32>>> keyed = {
      {0,
       8,
       std::string("\0\x10\x20", 3),
       std::string("\0\x10", 2),
       {{16, 16, 16, 0}, {32, 32, 32, 255}}},
      {0,
       2,
       std::string("\0\x1b", 2),
       std::string("\0\2", 2),
       {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 0}, {255, 255, 255, 255}}},
      {2,
       16,
       std::string("\0\x10\x01\x20\x02\x30\x03\x10\x00\x20\x00\x30\x00", 13),
       std::string("\x10\x00\x20\x00\x30\x00", 6),
       {{16, 32, 48, 255}, {16, 32, 48, 0}}},
  };
  for (const auto& [colour, depth, rows, key, colours] : keyed) {
    const Image decoded = Image::Decode(PngOf(static_cast<std::uint32_t>(colours.size()), 1, depth,
                                              colour, false, rows, Chunk("tRNS", key)));
    EXPECT_THAT(std::vector(decoded.Data(), decoded.Data() + colours.size()),
                testing::ElementsAreArray(colours))
        << "colour type " << colour << " at depth " << depth;
  }

  const std::string rows(2, '\0');
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 0, false, "")), Content,
               "its image data ends before the 2 bytes that its rows take");
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 0, false, std::string("\5\0", 2))), Content,
               "a row of its image data has filter 5, which PNG does not have");
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 3, false, rows)), Content,
               "its palette is missing or damaged");
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 4, 2, false, rows)), Content,
               "it has colour type 2 at depth 4");
  std::string damaged = PngOf(1, 1, 8, 0, false, rows);
  damaged[damaged.size() - 20] ^= 1;
  EXPECT_ERROR(Image::Decode(damaged), Content, "its IDAT chunk is damaged");
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 0, false, rows, Chunk("ZZZZ", ""))), Content,
               "it has a critical chunk ZZZZ that is not known");
  EXPECT_ERROR(Image::Decode(PngOf(2, 1, 8, 3, false, std::string("\0\1\2", 3),
                                   Chunk("PLTE", "\x10\x20\x30\x40\x50\x60"))),
               Content, "a pixel has palette index 2, past the 2 colours of its palette");
  // The image is made at the size of the first header; a larger second one would overrun it.
  const std::string larger = PngOf(200, 200, 8, 0, false, rows).substr(8, 25);
  EXPECT_ERROR(Image::Decode(PngOf(1, 1, 8, 0, false, std::string(402, '\0'), larger)), Content,
               "it has more than one header chunk");
}

TEST(PngTest, ThePaethFilterPrefersLeftThenUpThenUpperLeftWhereTwoAreAsNear) {
  // Of left, up and upper left, the pixel is the one nearest to left + up - upper left.
  struct Case {
    int left, up, upLeft, predicted;
  };
  for (const auto& [left, up, upLeft, predicted] : {
           Case{80, 110, 100, 80},   // left and upper left as near
           Case{110, 80, 100, 80},   // up and upper left as near
           Case{110, 90, 100, 100},  // upper left alone nearest
           Case{20, 250, 5, 250},    // up alone nearest
       }) {
    // Two grey pixels a row. The second row is filtered by Paeth, with nothing added to what it
    // predicts but for its first pixel, which is `left`.
    std::string rows = {0, static_cast<char>(upLeft),        static_cast<char>(up),
                        4, static_cast<char>(left - upLeft), 0};
    const std::string png = PngOf(2, 2, 8, 0, false, rows);
    const Image decoded = Image::Decode(png);
    EXPECT_EQ(decoded.At(1, 0).r, predicted) << left << ", " << up << ", " << upLeft;
    EXPECT_EQ(decoded.At(1, 0), LibraryDecode(png).At(1, 0));
  }
}

TEST(PngTest, ChunksOutOfPlaceAreTakenAsTheImageLibraryTakesThem) {
  // One pixel of the first colour of its palette, with `before` ahead of its image data and
  // `after` behind it.
  const auto paletted = [](const std::string& before, const std::string& after) {
    std::string png = PngOf(1, 1, 8, 3, false, std::string(2, '\0'), before);
    return png.insert(png.size() - Chunk("IEND", "").size(), after);
  };
  const std::string palette = Chunk("PLTE", "\x10\x20\x30");
  const std::string clear = Chunk("tRNS", std::string(1, '\0'));
  const std::string half = Chunk("tRNS", "\x80");
  struct Case {
    std::string png;
    int alpha;
  };
  for (const auto& [png, alpha] : {
           Case{paletted(palette + clear, ""), 0}, Case{paletted(palette, clear), 255},
           Case{paletted(clear + palette, ""), 255},
           Case{paletted(palette + half + clear, ""), 128},
           Case{paletted(palette + Chunk("tRNS", "\x80\x80"), ""), 255},  // past the palette
       }) {
    const Image decoded = Image::Decode(png);
    EXPECT_EQ(decoded.At(0, 0).a, alpha);
    EXPECT_EQ(decoded.At(0, 0), LibraryDecode(png).At(0, 0)) << "alpha " << alpha;
  }
  std::string keyedAfter = PngOf(1, 1, 8, 2, false, std::string("\0\x55\x55\x55", 4));
  keyedAfter.insert(keyedAfter.size() - 12, Chunk("tRNS", std::string("\0\x55\0\x55\0\x55", 6)));
  EXPECT_EQ(Image::Decode(keyedAfter).At(0, 0), (Color32{85, 85, 85, 255}));

  EXPECT_ERROR(Image::Decode(paletted(palette + palette, "")), Content,
               "bad image: it has more than one palette");
  EXPECT_ERROR(Image::Decode(paletted("", palette)), Content, "its palette is missing or damaged");
}

TEST(PngTest, AHeaderThatClaimsALargeSizeMakesNothingOfThatSizeBeforeItsDataProvesIt) {
  // Each would take 64 MiB of pixels.
  std::string headerAlone = PngClaiming(4096, 4096).substr(0, 33);
  const std::vector<std::pair<std::string, const char*>> cases = {
      {headerAlone, "it has no image data"},
      {PngClaiming(4096, 4096), "its image data ends before"},
      {PngOf(4096, 4096, 8, 6, true, std::string(1000, '\0')), "its image data ends before"},
  };
  for (const auto& [png, error] : cases) {
    const std::int64_t growth =
        Testing::PeakGrowth([&] { EXPECT_ERROR(Image::Decode(png), Content, error); });
    EXPECT_LT(growth, 4 << 20) << png.size() << " bytes that say " << error;
  }
}

}  // namespace
