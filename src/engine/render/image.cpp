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

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// The signature, and the start of the header chunk that must follow it: its length and its type.
constexpr std::string_view kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);

// Lengths in an SVG file, in pixels at 96 to the inch.
constexpr std::pair<std::string_view, double> kSvgUnits[] = {
    {"", 1},           {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
    {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};

[[noreturn]] void Refuse(const std::string& reason) {
  throw Error(ErrorKind::Content, "bad image: " + reason);
}

Surface Checked(SDL_Surface* surface) {
  if (!surface) Refuse(SDL_GetError());
  return {surface, &SDL_FreeSurface};
}

// Refuses a size beyond the limits before anything of that size is made.
Vec2i Fitting(glm::dvec2 size) {
  if (!(size.x >= 1 && size.y >= 1)) Refuse("it has no size");
  if (size.x > Image::kLongestSide || size.y > Image::kLongestSide ||
      size.x * size.y > static_cast<double>(Image::kMostPixels)) {
    const auto whole = [](double side) { return static_cast<std::int64_t>(std::min(side, 1e18)); };
    Refuse(
        Format("it is {0} by {1} pixels, and an image may have at most {2} on a side and {3} "
               "in all",
               whole(size.x), whole(size.y), Image::kLongestSide, Image::kMostPixels));
  }
  return Vec2i(size);
}

Stream StreamOver(const void* bytes, std::size_t size) {
  return {SDL_RWFromConstMem(bytes, static_cast<int>(size)), &SDL_RWclose};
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

// What the rows of the image data take once inflated, each with its filter byte, in each pass of
// an interlaced file; nothing when the header is not one that the decoder reads.
std::optional<std::uint64_t> PngRowBytes(std::string_view png) {
  struct Pass {
    std::uint32_t x, y, xStep, yStep;
  };
  constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  constexpr Pass kInterlaced[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  // Channels by colour type: grey, -, colour, palette, grey and alpha, -, colour and alpha.
  constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4};
  const std::size_t header = kPngStart.size();
  if (png.size() < header + 13) return std::nullopt;
  const std::uint32_t width = BigEndianAt(png, header);
  const std::uint32_t height = BigEndianAt(png, header + 4);
  const auto depth = static_cast<std::uint8_t>(png[header + 8]);
  const auto colour = static_cast<std::uint8_t>(png[header + 9]);
  const auto interlace = static_cast<std::uint8_t>(png[header + 12]);
  if (depth == 0 || depth > 16 || colour >= kChannels.size() || kChannels[colour] == 0 ||
      interlace > 1) {
    return std::nullopt;
  }
  const std::uint64_t bitsPerPixel = std::uint64_t{depth} * kChannels[colour];
  std::uint64_t bytes = 0;
  for (const Pass& pass : interlace == 1 ? std::span<const Pass>(kInterlaced) : kWhole) {
    if (width <= pass.x || height <= pass.y) continue;
    const std::uint64_t columns = (width - pass.x + pass.xStep - 1) / pass.xStep;
    const std::uint64_t rows = (height - pass.y + pass.yStep - 1) / pass.yStep;
    bytes += rows * (1 + (columns * bitsPerPixel + 7) / 8);
  }
  return bytes;
}

// The decoder inflates the image data to its end, however far past the last row it goes, and
// only then warns of the excess; a file of a few megabytes can hold minutes of that. Refuses such a
// file by inflating it first, as far as its rows take and no further. What is damaged otherwise is
// left to the decoder to report.
void RefuseExcessImageData(std::string_view png) {
  const std::optional<std::uint64_t> rowBytes = PngRowBytes(png);
  if (!rowBytes) return;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) Refuse("cannot inflate its image data");
  const ScopeGuard end([&] { inflateEnd(&stream); });
  std::array<Bytef, 65'536> sink;
  std::uint64_t inflated = 0;
  // After the signature, each chunk is its length, its type, its data and a checksum.
  for (std::size_t at = 8; png.size() - at >= 12;) {
    const std::uint32_t length = BigEndianAt(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (type == "IEND" || length > png.size() - at - 12) return;
    if (type == "IDAT") {
      // Only read, though zlib's type says otherwise.
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.data() + at + 8));
      stream.avail_in = length;
      while (stream.avail_in > 0) {
        stream.next_out = sink.data();
        stream.avail_out = sink.size();
        const int result = inflate(&stream, Z_NO_FLUSH);
        inflated += sink.size() - stream.avail_out;
        if (inflated > *rowBytes) {
          Refuse(
              Format("its image data inflates past the {0} bytes that its rows take", *rowBytes));
        }
        if (result != Z_OK) return;
      }
    }
    at += 12 + std::size_t{length};
  }
}

Surface ReadPng(std::string_view png) {
  Fitting(PngSize(png));
  RefuseExcessImageData(png);
  return Checked(IMG_LoadPNG_RW(StreamOver(png.data(), png.size()).get()));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of the attribute `name` in `tag`; empty when it has none.
std::string_view AttributeOf(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    std::size_t next = at + name.size();
    while (next < tag.size() && IsSpace(tag[next])) ++next;
    if (at == 0 || !IsSpace(tag[at - 1]) || next == tag.size() || tag[next] != '=') continue;
    do {
      ++next;
    } while (next < tag.size() && IsSpace(tag[next]));
    if (next == tag.size() || (tag[next] != '"' && tag[next] != '\'')) continue;
    const std::size_t end = tag.find(tag[next], next + 1);
    return tag.substr(next + 1, end == std::string_view::npos ? end : end - next - 1);
  }
  return {};
}

// A relative length, such as a share of the window or of the font, is 0: the view box decides.
double PixelsOf(std::string_view length) {
  const std::string text = Trim(length);
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [unit, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc()) return 0;
  const auto known = std::ranges::find(kSvgUnits, std::string_view(unit, end),
                                       &std::pair<std::string_view, double>::first);
  return known == std::end(kSvgUnits) ? 0 : value * known->second;
}

// The width and height of "x y width height", in spaces or commas.
glm::dvec2 ViewBoxSize(std::string_view box) {
  std::array<double, 4> numbers{};
  const char* at = box.data();
  const char* const end = box.data() + box.size();
  for (double& number : numbers) {
    while (at != end && (IsSpace(*at) || *at == ',')) ++at;
    const auto [next, failure] = std::from_chars(at, end, number);
    if (failure != std::errc()) return {};
    at = next;
  }
  return {numbers[2], numbers[3]};
}

// The size that the <svg> tag states: its width and its height, or the view box's in place of
// either. The library takes the same, but gives no way to ask for it without drawing.
glm::dvec2 SvgSize(std::string_view svg) {
  const std::size_t start = svg.find("<svg");
  const std::string_view tag = svg.substr(start, svg.find('>', start) - start);
  const glm::dvec2 box = ViewBoxSize(AttributeOf(tag, "viewBox"));
  const glm::dvec2 stated(PixelsOf(AttributeOf(tag, "width")),
                          PixelsOf(AttributeOf(tag, "height")));
  return glm::ceil(glm::dvec2(stated.x > 0 ? stated.x : box.x, stated.y > 0 ? stated.y : box.y));
}

// Always at a size given, so that the drawing stays within it whatever the library makes of the
// file. It leaks memory over a drawing that it cannot measure, which the size has refused.
Surface DrawSvg(std::string_view svg, int scale) {
  const Vec2i size = Fitting(SvgSize(svg) * static_cast<double>(scale));
  const Stream stream = StreamOver(svg.data(), svg.size());
  return Checked(IMG_LoadSizedSVG_RW(stream.get(), size.x, size.y));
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

bool Image::IsSvg(std::string_view bytes) {
  return !bytes.starts_with("\x89PNG") && bytes.find("<svg") != std::string_view::npos;
}

Image Image::Decode(std::string_view bytes, int svgScale) {
  const Surface decoded = IsSvg(bytes) ? DrawSvg(bytes, svgScale) : ReadPng(bytes);
  Image image(Fitting({decoded->w, decoded->h}));
  const Surface rgba = Checked(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.At(0, y), RowFromBottom(*rgba, y), rgba->w * sizeof(Color32));
  }
  return image;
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
