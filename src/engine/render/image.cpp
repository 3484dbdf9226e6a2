#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"

namespace Engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The signature, and the start of the header chunk that must follow it: its length and its type.
constexpr std::string_view kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

[[noreturn]] void Refuse(const std::string& reason) {
  throw Error(ErrorKind::Content, "bad image: " + reason);
}

Surface Checked(SDL_Surface* surface) {
  if (!surface) Refuse(SDL_GetError());
  return {surface, &SDL_FreeSurface};
}

std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(at, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

glm::dvec2 PngSize(std::string_view png) {
  if (!png.starts_with(kPngStart) || png.size() < kPngStart.size() + 8) {
    Refuse("it is not a PNG file");
  }
  return {BigEndianAt(png, kPngStart.size()), BigEndianAt(png, kPngStart.size() + 4)};
}

// The grid of pixels that one pass of a file covers. An interlaced file has seven, of every eighth
// pixel in every eighth row first; a small image may leave some empty.
struct PngPass {
  std::uint32_t x, y, xStep, yStep;
};
constexpr PngPass kWholeImage[] = {{0, 0, 1, 1}};
constexpr PngPass kInterlacedPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int depth = 0;
  int colour = 0;
  bool interlaced = false;

  std::span<const PngPass> Passes() const {
    return interlaced ? std::span<const PngPass>(kInterlacedPasses) : kWholeImage;
  }
  int Channels() const {
    // By colour type: grey, -, colour, palette, grey and alpha, -, colour and alpha.
    constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4};
    return kChannels[colour];
  }
  std::uint64_t BitsPerPixel() const { return std::uint64_t{1} * depth * Channels(); }
  // The bytes of one row of `columns` pixels, without its filter byte.
  std::uint64_t RowLength(std::uint64_t columns) const {
    return (columns * BitsPerPixel() + 7) / 8;
  }
  std::uint64_t Columns(const PngPass& pass) const {
    return width <= pass.x ? 0 : (width - pass.x + pass.xStep - 1) / pass.xStep;
  }
  std::uint64_t Rows(const PngPass& pass) const {
    return height <= pass.y ? 0 : (height - pass.y + pass.yStep - 1) / pass.yStep;
  }
  // What the rows of the image data take once inflated, each with its filter byte, in all passes.
  std::uint64_t RowBytes() const {
    std::uint64_t bytes = 0;
    for (const PngPass& pass : Passes()) {
      if (Columns(pass) > 0) bytes += Rows(pass) * (1 + RowLength(Columns(pass)));
    }
    return bytes;
  }
};

// The chunks that decoding reads; others are left out unless they are critical.
struct PngChunks {
  std::string_view header;
  std::string_view palette;
  std::string_view transparency;
  std::vector<std::string_view> imageData;
};

// Chunks in the wrong place are taken as the image library takes them: a second palette is
// refused, and a palette after the image data is left out, as is a transparency chunk after it,
// before the palette, after another, or with more entries than the palette.
PngChunks ChunksOf(std::string_view png) {
  PngChunks chunks;
  bool hasPalette = false;
  bool hasTransparency = false;
  // After the signature, each chunk is its length, its type, its data and a checksum.
  for (std::size_t at = 8; png.size() - at >= 12;) {
    const std::uint32_t length = BigEndianAt(png, at);
    const std::string type(png.substr(at + 4, 4));
    if (length > png.size() - at - 12) Refuse("it ends inside its " + type + " chunk");
    const std::string_view data = png.substr(at + 8, length);
    const auto checksum = crc32(crc32(0, nullptr, 0),
                                reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    if (checksum != BigEndianAt(png, at + 8 + length)) Refuse("its " + type + " chunk is damaged");
    at += 12 + std::size_t{length};
    const bool afterImageData = !chunks.imageData.empty();
    if (type == "IEND") break;
    if (type == "IHDR") {
      // The image was made at the size of the first; another would place rows outside it.
      if (!chunks.header.empty()) Refuse("it has more than one header chunk");
      chunks.header = data;
    } else if (type == "PLTE") {
      if (std::exchange(hasPalette, true)) Refuse("it has more than one palette");
      if (!afterImageData) chunks.palette = data;
    } else if (type == "tRNS") {
      const bool paletted = chunks.header.size() > 9 && chunks.header[9] == 3;
      const bool fits = !paletted || (hasPalette && data.size() * 3 <= chunks.palette.size());
      if (!afterImageData && !hasTransparency && fits) {
        chunks.transparency = data;
      }
      hasTransparency = true;
    } else if (type == "IDAT") {
      if (length > 0) chunks.imageData.push_back(data);
    } else if ((static_cast<unsigned char>(type[0]) & 0x20) == 0) {
      Refuse("it has a critical chunk " + type + " that is not known");
    }
  }
  if (chunks.imageData.empty()) Refuse("it has no image data");
  return chunks;
}

PngHeader HeaderOf(const PngChunks& chunks) {
  const std::string_view bytes = chunks.header;
  if (bytes.size() != 13) Refuse("its header is damaged");
  const PngHeader header{.width = BigEndianAt(bytes, 0),
                         .height = BigEndianAt(bytes, 4),
                         .depth = static_cast<std::uint8_t>(bytes[8]),
                         .colour = static_cast<std::uint8_t>(bytes[9]),
                         .interlaced = bytes[12] == 1};
  // The depths that each colour type allows, as a mask of bits.
  constexpr std::array<unsigned, 7> kDepths = {0x10116, 0, 0x10100, 0x116, 0x10100, 0, 0x10100};
  if (header.colour >= static_cast<int>(kDepths.size()) || header.depth > 16 ||
      (kDepths[header.colour] & (1U << header.depth)) == 0) {
    Refuse(Format("it has colour type {0} at depth {1}", header.colour, header.depth));
  }
  if (bytes[10] != 0 || bytes[11] != 0 || static_cast<std::uint8_t>(bytes[12]) > 1) {
    Refuse("its header names a method that PNG does not have");
  }
  if (header.colour == 3 &&
      (chunks.palette.empty() || chunks.palette.size() % 3 != 0 || chunks.palette.size() > 768)) {
    Refuse("its palette is missing or damaged");
  }
  return header;
}

// Inflates the image data chunks in turn, no further than the rows take.
class PngImageData {
 public:
  PngImageData(const std::vector<std::string_view>& chunks, std::uint64_t rowBytes)
      : chunks_(chunks), rowBytes_(rowBytes) {
    if (inflateInit(&stream_) != Z_OK) Refuse("cannot inflate its image data");
  }
  PngImageData(const PngImageData&) = delete;
  PngImageData& operator=(const PngImageData&) = delete;
  ~PngImageData() { inflateEnd(&stream_); }

  void Read(std::span<std::uint8_t> into) {
    stream_.next_out = into.data();
    stream_.avail_out = static_cast<uInt>(into.size());
    while (stream_.avail_out > 0) {
      if (ended_ || (stream_.avail_in == 0 && !Feed())) {
        Refuse(Format("its image data ends before the {0} bytes that its rows take", rowBytes_));
      }
      Inflate();
    }
  }

  // The decoder would inflate whatever follows the rows to its end, a thousand times the bytes
  // that hold it; one byte of it is enough to refuse the file. A stream cut short after the rows
  // is let be.
  void ExpectEnd() {
    Bytef spare = 0;
    while (!ended_ && (stream_.avail_in > 0 || Feed())) {
      stream_.next_out = &spare;
      stream_.avail_out = 1;
      Inflate();
      if (stream_.avail_out == 0) {
        Refuse(Format("its image data inflates past the {0} bytes that its rows take", rowBytes_));
      }
    }
  }

 private:
  bool Feed() {
    if (next_ == chunks_.size()) return false;
    // Only read, though zlib's type says otherwise.
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunks_[next_].data()));
    stream_.avail_in = static_cast<uInt>(chunks_[next_].size());
    ++next_;
    return true;
  }

  void Inflate() {
    const int result = inflate(&stream_, Z_NO_FLUSH);
    ended_ = result == Z_STREAM_END;
    if (result != Z_OK && result != Z_STREAM_END &&
        !(result == Z_BUF_ERROR && stream_.avail_in == 0)) {
      Refuse("its image data is damaged");
    }
  }

  z_stream stream_{};
  const std::vector<std::string_view>& chunks_;
  std::size_t next_ = 0;
  bool ended_ = false;
  std::uint64_t rowBytes_;
};

std::uint8_t Paeth(int left, int up, int upLeft) {
  const int toLeft = std::abs(up - upLeft);
  const int toUp = std::abs(left - upLeft);
  const int toUpLeft = std::abs(left + up - 2 * upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the filter of one row, given the row above it unfiltered, or zeros for the first.
// `stride` is the bytes of a pixel, or one where a pixel takes less.
void Unfilter(int filter, std::span<std::uint8_t> row, const std::uint8_t* up, std::size_t stride) {
  const std::size_t length = row.size();
  std::uint8_t* const at = row.data();
  switch (filter) {
    case 0:
      break;
    case 1:
      for (std::size_t i = stride; i < length; ++i) at[i] += at[i - stride];
      break;
    case 2:
      for (std::size_t i = 0; i < length; ++i) at[i] += up[i];
      break;
    case 3:
      for (std::size_t i = 0; i < std::min(stride, length); ++i) at[i] += up[i] >> 1;
      for (std::size_t i = stride; i < length; ++i) at[i] += (at[i - stride] + up[i]) >> 1;
      break;
    case 4:
      for (std::size_t i = 0; i < std::min(stride, length); ++i) at[i] += up[i];
      for (std::size_t i = stride; i < length; ++i) {
        at[i] += Paeth(at[i - stride], up[i], up[i - stride]);
      }
      break;
    default:
      Refuse(Format("a row of its image data has filter {0}, which PNG does not have", filter));
  }
}

// Turns the samples of a row into colours: grey is spread to the three channels, a depth below
// eight is scaled up to it, and one of sixteen keeps its high byte. A colour that the file calls
// transparent, or a palette's own alpha, gives the alpha of a file that has none.
class PngPixels {
 public:
  PngPixels(const PngHeader& header, const PngChunks& chunks) : header_(header) {
    const std::string_view transparency = chunks.transparency;
    if (header.colour == 3) {
      entries_ = chunks.palette.size() / 3;
      for (std::size_t i = 0; i * 3 < chunks.palette.size(); ++i) {
        const auto channel = [&](std::size_t at) {
          return static_cast<std::uint8_t>(chunks.palette[i * 3 + at]);
        };
        const auto alpha = i < transparency.size() ? transparency[i] : '\xff';
        palette_[i] = {channel(0), channel(1), channel(2), static_cast<std::uint8_t>(alpha)};
      }
    } else if ((header.colour == 0 && transparency.size() == 2) ||
               (header.colour == 2 && transparency.size() == 6)) {
      for (std::size_t i = 0; i * 2 < transparency.size(); ++i) {
        transparent_[i] = static_cast<std::uint8_t>(transparency[i * 2]) << 8 |
                          static_cast<std::uint8_t>(transparency[i * 2 + 1]);
      }
    }
  }

  // Places the pixels of `row` at every `step`th pixel of `out` from the first.
  void Place(const std::uint8_t* row, std::size_t columns, Color32* out, std::size_t step) const {
    const int depth = header_.depth;
    const bool wide = depth == 16;
    const auto sample = [&](std::size_t i) -> int {  // the `i`th of the row, at the file's depth
      if (depth == 8) return row[i];
      if (wide) return row[2 * i] << 8 | row[2 * i + 1];
      const std::size_t bit = i * depth;
      return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
    };
    const auto narrow = [&](int value) {
      return static_cast<std::uint8_t>(wide ? value >> 8 : value * 255 / ((1 << depth) - 1));
    };
    const auto keyed = [&](bool transparent) -> std::uint8_t { return transparent ? 0 : 255; };
    switch (header_.colour) {
      case 0:
        return Each(columns, out, step, [&](std::size_t i) {
          const int grey = sample(i);
          const std::uint8_t value = narrow(grey);
          return Color32{value, value, value, keyed(grey == transparent_[0])};
        });
      case 2:
        return Each(columns, out, step, [&](std::size_t i) {
          const int r = sample(3 * i), g = sample(3 * i + 1), b = sample(3 * i + 2);
          return Color32{
              narrow(r), narrow(g), narrow(b),
              keyed(r == transparent_[0] && g == transparent_[1] && b == transparent_[2])};
        });
      case 3:
        return Each(columns, out, step, [&](std::size_t i) {
          const auto index = static_cast<std::size_t>(sample(i));
          if (index >= entries_) {
            Refuse(Format("a pixel has palette index {0}, past the {1} colours of its palette",
                          index, entries_));
          }
          return palette_[index];
        });
      case 4:
        return Each(columns, out, step, [&](std::size_t i) {
          const std::uint8_t value = narrow(sample(2 * i));
          return Color32{value, value, value, narrow(sample(2 * i + 1))};
        });
      default:
        if (!wide && step == 1) {
          std::memcpy(out, row, columns * sizeof(Color32));
          return;
        }
        return Each(columns, out, step, [&](std::size_t i) {
          return Color32{narrow(sample(4 * i)), narrow(sample(4 * i + 1)),
                         narrow(sample(4 * i + 2)), narrow(sample(4 * i + 3))};
        });
    }
  }

 private:
  template <class ColorOf>
  static void Each(std::size_t columns, Color32* out, std::size_t step, ColorOf colorOf) {
    for (std::size_t i = 0; i < columns; ++i) out[i * step] = colorOf(i);
  }

  PngHeader header_;
  std::array<Color32, 256> palette_;
  std::size_t entries_ = 0;
  // No sample has the value -1.
  std::array<int, 3> transparent_ = {-1, -1, -1};
};

// Inflates the rows of one pass and undoes their filters, handing each to `take` without its
// filter byte.
template <class Take>
void ReadRows(PngImageData& data, const PngHeader& header, const PngPass& pass, Take take) {
  const std::size_t columns = header.Columns(pass);
  if (columns == 0) return;
  const std::size_t length = header.RowLength(columns);
  const std::size_t stride = std::max<std::size_t>(1, header.BitsPerPixel() / 8);
  std::vector<std::uint8_t> row(length + 1);
  std::vector<std::uint8_t> up(length + 1);
  for (std::size_t y = pass.y; y < header.height; y += pass.yStep) {
    data.Read(row);
    Unfilter(row[0], std::span(row).subspan(1), up.data() + 1, stride);
    take(row.data() + 1, length);
    std::swap(row, up);
  }
}

// The pixels of a file whose rows come in their order, which grow by a row as each inflates.
std::vector<Color32> ReadWholeRows(PngImageData& data, const PngHeader& header,
                                   const PngPixels& pixels) {
  const std::size_t width = header.width;
  std::vector<Color32> fromTop;
  ReadRows(data, header, kWholeImage[0], [&](const std::uint8_t* row, std::size_t) {
    fromTop.resize(fromTop.size() + width);
    pixels.Place(row, width, fromTop.data() + fromTop.size() - width, 1);
  });
  return fromTop;
}

// Each pass of an interlaced file spreads over the whole image, so the pixels are made only once
// the rows of every pass have inflated.
std::vector<Color32> ReadInterlacedRows(PngImageData& data, const PngHeader& header,
                                        const PngPixels& pixels) {
  std::vector<std::uint8_t> rows;
  for (const PngPass& pass : header.Passes()) {
    ReadRows(data, header, pass, [&](const std::uint8_t* row, std::size_t length) {
      rows.insert(rows.end(), row, row + length);
    });
  }
  const std::size_t width = header.width;
  std::vector<Color32> fromTop(width * header.height);
  const std::uint8_t* next = rows.data();
  for (const PngPass& pass : header.Passes()) {
    const std::size_t columns = header.Columns(pass);
    if (columns == 0) continue;
    for (std::size_t y = pass.y; y < header.height; y += pass.yStep) {
      pixels.Place(next, columns, fromTop.data() + y * width + pass.x, pass.xStep);
      next += header.RowLength(columns);
    }
  }
  return fromTop;
}

// The decoder of the image library inflates the image data to its end, however far past the last
// row it goes, and only then warns of the excess; a file of a few megabytes can hold minutes of
// that. This one inflates no further than the rows take, and only once.
Image ReadPng(std::string_view png) {
  const Vec2i size = Image::WithinLimits(PngSize(png));
  const PngChunks chunks = ChunksOf(png);
  const PngHeader header = HeaderOf(chunks);
  const PngPixels pixels(header, chunks);
  PngImageData data(chunks.imageData, header.RowBytes());
  std::vector<Color32> fromTop = header.interlaced ? ReadInterlacedRows(data, header, pixels)
                                                   : ReadWholeRows(data, header, pixels);
  data.ExpectEnd();
  // An image has its rows from the bottom.
  for (std::size_t top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(fromTop.begin() + top * size.x, fromTop.begin() + (top + 1) * size.x,
                     fromTop.begin() + bottom * size.x);
  }
  return {size, std::move(fromTop)};
}

// A surface has its rows from the top.
void* RowFromBottom(const SDL_Surface& surface, std::ptrdiff_t y) {
  return static_cast<std::byte*>(surface.pixels) + (surface.h - 1 - y) * surface.pitch;
}

}  // namespace

Color32 Color32::From(Color color) {
  const auto step = [](float value) {
    return static_cast<std::uint8_t>(value > 0 ? std::nearbyint(Clamp01(value) * 255) : 0);
  };
  return {step(color.r), step(color.g), step(color.b), step(color.a)};
}

Image::Image(Vec2i size, Color32 fill) : size_(size) {
  if (size.x < 0 || size.y < 0) throw Error(ErrorKind::Argument, "an image's size is negative");
  pixels_.assign(static_cast<std::size_t>(size.x) * size.y, fill);
}

Image::Image(Vec2i size, std::vector<Color32> pixels) : size_(size), pixels_(std::move(pixels)) {
  if (size.x < 0 || size.y < 0 ||
      pixels_.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y)) {
    throw Error(ErrorKind::Argument, "an image's pixels do not fill its size");
  }
}

bool Image::IsSvg(std::string_view bytes) {
  return !bytes.starts_with("\x89PNG") && bytes.find("<svg") != std::string_view::npos;
}

Image Image::Decode(std::string_view bytes) {
  if (IsSvg(bytes)) Refuse("it is an SVG file, which is drawn only when content is published");
  return ReadPng(bytes);
}

// Before anything of that size is made.
Vec2i Image::WithinLimits(glm::dvec2 size) {
  if (!(size.x >= 1 && size.y >= 1)) Refuse("it has no size");
  if (size.x > kLongestSide || size.y > kLongestSide ||
      size.x * size.y > static_cast<double>(kMostPixels)) {
    const auto whole = [](double side) { return static_cast<std::int64_t>(std::min(side, 1e18)); };
    Refuse(
        Format("it is {0} by {1} pixels, and an image may have at most {2} on a side and {3} "
               "in all",
               whole(size.x), whole(size.y), kLongestSide, kMostPixels));
  }
  return Vec2i(size);
}

std::string Image::EncodePng() const {
  const Surface surface =
      Checked(SDL_CreateRGBSurfaceWithFormat(0, size_.x, size_.y, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < size_.y; ++y) {
    std::memcpy(RowFromBottom(*surface, y), &pixels_[IndexOf({0, y})], size_.x * sizeof(Color32));
  }

  std::string bytes;
  SDL_RWops sink{};
  sink.hidden.unknown.data1 = &bytes;
  sink.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  if (IMG_SavePNG_RW(surface.get(), &sink, 0) != 0) throw Error(ErrorKind::Io, SDL_GetError());
  return bytes;
}

void Image::BleedColors() {
  // Breadth first from every visible pixel at once.
  const int width = size_.x;
  const int count = width * size_.y;
  Color32* const pixels = Data();
  std::vector<char> colored(count);
  std::vector<int> queue(count);
  int queued = 0;
  for (int i = 0; i < count; ++i) {
    if (pixels[i].a == 0) continue;
    colored[i] = 1;
    queue[queued++] = i;
  }
  for (int next = 0; next < queued && queued < count; ++next) {
    const int from = queue[next];
    const int x = from % width;
    for (const int to :
         {x > 0 ? from - 1 : -1, x + 1 < width ? from + 1 : -1, from - width, from + width}) {
      if (to < 0 || to >= count || colored[to] != 0) continue;
      colored[to] = 1;
      pixels[to] = {pixels[from].r, pixels[from].g, pixels[from].b, 0};
      queue[queued++] = to;
    }
  }
}

std::size_t Image::IndexOf(Vec2i place) const {
  if (!Contains(place)) {
    throw Error(ErrorKind::OutOfRange, Format("pixel ({0}, {1}) is outside an image of {2} by {3}",
                                              place.x, place.y, size_.x, size_.y));
  }
  return static_cast<std::size_t>(place.y) * size_.x + place.x;
}

}  // namespace Engine
