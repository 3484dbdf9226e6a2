#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/error.h"
#include "engine/base/format.h"

namespace Engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// No graphics device takes more, and the count of pixels stays within 32 bits.
constexpr int kLongestSide = 1 << 15;

[[noreturn]] void Refuse(const std::string& reason) {
  throw Error(ErrorKind::Content, "bad image: " + reason);
}

Surface Checked(SDL_Surface* surface) {
  if (!surface) Refuse(SDL_GetError());
  return {surface, &SDL_FreeSurface};
}

Vec2i ScaledSize(const SDL_Surface& surface, int scale) {
  if (surface.w == 0 || surface.h == 0) Refuse("it has no size");
  if (std::max(surface.w, surface.h) > kLongestSide / scale) Refuse("it is too large");
  return Vec2i(surface.w, surface.h) * scale;
}

Stream StreamOver(const void* bytes, std::size_t size) {
  return {SDL_RWFromConstMem(bytes, static_cast<int>(size)), &SDL_RWclose};
}

bool StatesItsSize(std::string_view svg) {
  const std::size_t start = svg.find("<svg");
  const std::string_view tag = svg.substr(start, svg.find('>', start) - start);
  const auto has = [tag](const char* name) { return tag.find(name) != std::string_view::npos; };
  return has("viewBox") || (has("width") && has("height"));
}

Surface DrawSvg(std::string_view bytes, int scale) {
  // The library leaks memory over a drawing that it cannot measure.
  if (!StatesItsSize(bytes)) Refuse("it has no size");
  const auto draw = [bytes](Vec2i size) {
    const Stream stream = StreamOver(bytes.data(), bytes.size());
    return Checked(IMG_LoadSizedSVG_RW(stream.get(), size.x, size.y));
  };
  Surface natural = draw({});
  return scale > 1 ? draw(ScaledSize(*natural, scale)) : std::move(natural);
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
  const Surface decoded =
      IsSvg(bytes) ? DrawSvg(bytes, svgScale)
                   : Checked(IMG_LoadPNG_RW(StreamOver(bytes.data(), bytes.size()).get()));
  Image image(ScaledSize(*decoded, 1));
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
