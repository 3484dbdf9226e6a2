#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace Engine {

/// A colour of one byte a channel. Its alpha is not multiplied in.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  /// Each channel clamped and taken to the nearest step, halves to the even one.
  static Color32 From(Color color);

  Color ToColor() const { return Color::From(Vec4(r, g, b, a) / 255.0F); }
  bool operator==(const Color32&) const = default;
};

/// A rectangle of pixels, in rows from the bottom.
class Image {
 public:
  Image() = default;
  explicit Image(Vec2i size, Color32 fill = {});
  /// Takes `pixels`, in rows from the bottom; there must be as many as the size holds.
  Image(Vec2i size, std::vector<Color32> pixels);

  /// The largest image that `Decode` makes. Most phones draw textures of 8192 on a side, though
  /// OpenGL ES promises only 2048 and a device leaves out what it cannot draw; the count of pixels
  /// is what a phone holds in the copies that decoding makes, 64 MiB in each.
  static constexpr int kLongestSide = 8192;
  static constexpr std::int64_t kMostPixels = std::int64_t{4096} * 4096;

  /// Reads a PNG file. Anything else is a content error, as is an image larger than the limits
  /// above, which is refused by the size in its header before any of it is decoded, or a PNG file
  /// whose image data inflates past its rows. An SVG file is refused as one: it is drawn only when
  /// content is published, since the drawing cannot be stopped once it has begun. A PNG file is
  /// given memory for its pixels only as its image data inflates, so a header that claims a large
  /// size makes nothing of that size before its data proves it.
  static Image Decode(std::string_view bytes);
  static bool IsSvg(std::string_view bytes);
  /// `size` in whole pixels, when an image of it may be made; else a content error that states
  /// it and the limits.
  static Vec2i WithinLimits(glm::dvec2 size);
  std::string EncodePng() const;

  Vec2i Size() const { return size_; }
  bool Contains(Vec2i p) const { return p.x >= 0 && p.y >= 0 && p.x < size_.x && p.y < size_.y; }
  /// A place outside is an out-of-range error.
  Color32& At(int x, int y) { return pixels_[IndexOf({x, y})]; }
  Color32 At(int x, int y) const { return pixels_[IndexOf({x, y})]; }
  Color32* Data() { return pixels_.data(); }
  const Color32* Data() const { return pixels_.data(); }

  /// Gives each fully transparent pixel the colour of the nearest visible one, so that filtering
  /// draws no dark fringe around the art.
  void BleedColors();

 private:
  std::size_t IndexOf(Vec2i place) const;

  Vec2i size_;
  std::vector<Color32> pixels_;
};

}  // namespace Engine
