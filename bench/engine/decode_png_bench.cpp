#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <random>

#include "engine/render/image.h"

namespace {

using namespace Engine;

/// A PNG file of `side` by `side` pixels of art: smooth shades under a little noise, and an edge
/// of transparency, as a sprite sheet has.
std::string ArtOfSide(int side) {
  Image art({side, side});
  std::mt19937 random(1);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto noise = static_cast<int>(random() % 8);
      art.At(x, y) = {static_cast<std::uint8_t>(x * 255 / side + noise),
                      static_cast<std::uint8_t>(y * 255 / side + noise),
                      static_cast<std::uint8_t>((x ^ y) & 0x7f),
                      static_cast<std::uint8_t>((x + y) % 512 < 64 ? 0 : 255)};
    }
  }
  return art.EncodePng();
}

/// The project's decode, into rows from the bottom of one byte a channel.
void DecodePng(benchmark::State& state) {
  const std::string png = ArtOfSide(static_cast<int>(state.range(0)));
  for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(Image::Decode(png));
  state.counters["file_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(DecodePng)->Arg(2048)->Unit(benchmark::kMillisecond);

/// The same bytes through the image library alone, into a surface of its own making.
void DecodePngLibraryOnly(benchmark::State& state) {
  const std::string png = ArtOfSide(static_cast<int>(state.range(0)));
  for ([[maybe_unused]] auto iteration : state) {
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* surface = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!surface) state.SkipWithError(SDL_GetError());
    SDL_FreeSurface(surface);
  }
}
BENCHMARK(DecodePngLibraryOnly)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
