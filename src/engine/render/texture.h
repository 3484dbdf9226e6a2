#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/content/asset.h"
#include "engine/content/fields.h"
#include "engine/render/image.h"

namespace Engine {

template <class T>
class Fields;

enum class TextureFilter { Nearest, Bilinear };
ENGINE_ENUM_NAMES(TextureFilter, Nearest, Bilinear);

enum class TextureWrap { Clamp, Repeat };
ENGINE_ENUM_NAMES(TextureWrap, Clamp, Repeat);

enum class TextureFormat {
  Rgba8,
  /// One 32-bit float a texel, which a shader reads as red.
  Float,
  /// Drawn into by a command buffer; its pixels live on the graphics device only.
  RenderTarget,
};

/// The file that a texture record names, until the texture is read from it.
struct TextureFile {
  std::string address;
  AssetSource* source = nullptr;

  bool operator==(const TextureFile&) const = default;
};

void ReadAuthored(const AuthoredValue& from, TextureFile& to);
FieldKind FieldKindOf(std::type_identity<TextureFile> /*file*/);
std::string WriteAuthored(const TextureFile& from);

/// Pixels for shaders to read, with (0, 0) at the lower left. Always held by a `shared_ptr`.
///
/// It is loaded from a PNG file, or from one drawn from an SVG file, or from a record that says
/// how to read one:
///
///     {"file": "./noise.png", "filter": "Bilinear", "wrap": "Repeat", "mipmaps": true,
///      "density": 4, "isData": true, "readable": false, "layers": 3}
///
/// `isData` keeps the colours of transparent texels as they are. With `layers` the file holds the
/// layers of a texture array, from the bottom up.
///
/// An SVG file is drawn only when content is published: in what is published, `tree.svg` holds a
/// PNG file of its drawing at a density of 2, and `tree@4x.svg` its drawing at 4, for each density
/// that a texture record gives it. A texture whose file is named ".svg" takes the drawing of its
/// `density`, 2 unless the record says otherwise, and has mipmaps unless the record says
/// otherwise, to stay crisp at any size. An SVG file itself, or a density of which there is no
/// drawing, is a content error that names the file.
class Texture : public Asset {
 public:
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;

  static void Describe(Fields<Texture>& fields);
  static std::shared_ptr<Texture> FromFile(const AssetFile& file);
  static std::shared_ptr<Texture> Create(Image image);
  /// `values` has one for each texel, in rows from the bottom.
  static std::shared_ptr<Texture> CreateFloat(Vec2i size, std::vector<float> values);
  static std::shared_ptr<Texture> CreateRenderTarget(Vec2i size);
  static const std::shared_ptr<Texture>& White();
  static const std::shared_ptr<Texture>& Black();

  TextureFormat GetFormat() const { return format_; }
  /// In texels; of one layer, for an array.
  Vec2i Size() const { return size_; }
  static constexpr int kDefaultSvgDensity = 2;
  static constexpr int kMostDensity = 16;
  /// The file that holds the drawing of the SVG file `path` at `density`.
  static std::string DrawingOf(const std::string& path, int density);

  /// Texels to one pixel of the file.
  int Density() const { return density_.value_or(1); }
  bool HasMipmaps() const { return mipmaps_.value_or(false); }
  bool IsArray() const { return layers_ > 0; }
  int LayerCount() const { return layers_; }

  /// Whether it is an 8-bit texture whose record does not forbid reading its pixels.
  bool IsReadable() const { return readable_ && format_ == TextureFormat::Rgba8; }
  /// An invalid-operation error unless it is readable.
  const Image& Pixels() const;
  /// The same for changing them. What is changed, the size included, shows from the next draw on.
  void EditPixels(const std::function<void(Image&)>& edit);
  /// Filtered between the four nearest texels, clamped at the edges. Fails as `Pixels` does.
  Color SampleBilinear(Vec2 uv) const;
  /// Of a float texture; else empty.
  const std::vector<float>& Values() const { return values_; }

  // For the graphics device.
  const void* UploadData() const;
  /// Rises with every edit.
  std::uint64_t Revision() const { return revision_; }

  void OnLoaded() override;

 private:
  static std::shared_ptr<Texture> CreateBlank(TextureFormat format, Vec2i size);
  void Decode(const AssetFile& file);
  void MeasureImage();

  TextureFormat format_ = TextureFormat::Rgba8;
  Vec2i size_;
  Image image_;
  std::vector<float> values_;
  std::uint64_t revision_ = 0;

  TextureFile file_;  // until it is decoded
  std::optional<int> density_;
  std::optional<bool> mipmaps_;
  bool isData_ = false;
  bool readable_ = true;
  int layers_ = 0;
};

}  // namespace Engine
