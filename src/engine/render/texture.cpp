/*
 * Makes textures out of image files, arrays of values or a bare size, and hands out their pixels
 * for reading, editing and upload. Reading a record merely notes the file's address and source;
 * OnLoaded later opens that file and passes it to Decode, as FromFile does at once. By then the
 * density and layers are known, which Decode needs to choose and check the image. The makers that
 * take no file go through CreateBlank, which sets the format and insists on a positive size. After
 * Decode and after an edit, MeasureImage brings size_ back in line with image_.
 */
#include "engine/render/texture.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/content/asset_source.h"
#include "engine/content/fields.h"

namespace Engine {
void ReadAuthored(const AuthoredValue& from, TextureFile& to) {
  if (from.IsNull()) {
    to = {};
    return;
  }
  // It is found as any asset is, and read once the record has said its density.
  to.address = ResolveAddress(from.AsText(), from.FilePath());
  to.source = &from.Source();
  // What Locate and PathOf return is dropped: they run here for the errors they may raise, while
  // the authored value is at hand to blame.
  from.Blame([&] {
    const auto [source, here] = to.source->Locate(to.address);
    source.PathOf(here);
  });
}

FieldKind FieldKindOf(std::type_identity<TextureFile> /*file*/) {
  return {"address of a PNG or SVG file"};
}

// Null once OnLoaded has emptied file_, just as for a record that named no file.
std::string WriteAuthored(const TextureFile& from) {
  return from.source ? WriteAuthored(from.address) : "null";
}

void Texture::Describe(Fields<Texture>& fields) {
  fields.Add("file", &Texture::file_);
  fields.Add("filter", &Texture::filter);
  fields.Add("wrap", &Texture::wrap);
  fields.Add("mipmaps", &Texture::mipmaps_);
  fields.Add("density", &Texture::density_);
  fields.Add("isData", &Texture::isData_);
  fields.Add("readable", &Texture::readable_);
  fields.Add("layers", &Texture::layers_);
}
ENGINE_REGISTER_TYPE(Texture);

std::shared_ptr<Texture> Texture::FromFile(const AssetFile& file) {
  auto texture = std::make_shared<Texture>();
  try {
    texture->Decode(file);
  } catch (const Error& error) {
    throw Error(ErrorKind::Content, file.path + ": " + error.Message());
  }
  return texture;
}

std::shared_ptr<Texture> Texture::Create(Image image) {
  auto texture = CreateBlank(TextureFormat::Rgba8, image.Size());
  texture->image_ = std::move(image);
  return texture;
}

std::shared_ptr<Texture> Texture::CreateFloat(Vec2i size, std::vector<float> values) {
  auto texture = CreateBlank(TextureFormat::Float, size);
  // CreateBlank has refused sizes of zero or less by now, so the product is of positive numbers; a
  // 4 by 3 texture needs 12 values.
  if (values.size() != static_cast<std::size_t>(size.x) * size.y) {
    throw Error(ErrorKind::Argument, "a float texture needs one value for each texel");
  }
  texture->values_ = std::move(values);
  return texture;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(Vec2i size) {
  return CreateBlank(TextureFormat::RenderTarget, size);
}

std::shared_ptr<Texture> Texture::CreateBlank(TextureFormat format, Vec2i size) {
  if (size.x <= 0 || size.y <= 0) throw Error(ErrorKind::Argument, "a texture needs a size");
  auto texture = std::make_shared<Texture>();
  texture->format_ = format;
  texture->size_ = size;
  return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
  // Made at the first call and shared by its callers, so an edit of its pixels shows for each of
  // them.
  static const auto white = Create(Image({1, 1}, {255, 255, 255, 255}));
  return white;
}

const std::shared_ptr<Texture>& Texture::Black() {
  static const auto black = Create(Image({1, 1}, {0, 0, 0, 255}));
  return black;
}

const Image& Texture::Pixels() const {
  if (!IsReadable()) {
    throw Error(ErrorKind::InvalidOperation, "Texture '" + name + "' is not readable.");
  }
  return image_;
}

void Texture::EditPixels(const std::function<void(Image&)>& edit) {
  Pixels();
  // Raised before the edit, so that pixels left half changed by an edit that throws still count as
  // a new revision.
  ++revision_;
  const ScopeGuard measure([this] { MeasureImage(); });
  edit(image_);
}

Color Texture::SampleBilinear(Vec2 uv) const {
  const Image& image = Pixels();
  // Texel centres lie at halves, hence the 0.5: in a texture 4 wide, a u of 0.5 gives 1.5, half
  // way between texels 1 and 2. The clamp holds whatever `wrap` says, so a u of 0 gives texel 0
  // alone. As size_ is that of one layer, an array is sampled in its bottom layer.
  const Vec2 place = glm::clamp(uv * Vec2(size_) - 0.5F, Vec2(), Vec2(size_ - 1));
  const Vec2i low(FloorToInt(place.x), FloorToInt(place.y));
  const Vec2i high = glm::min(low + 1, size_ - 1);
  const Vec2 weight = place - Vec2(low);
  const auto row = [&](int y) {
    return glm::mix(image.At(low.x, y).ToColor().ToVec4(), image.At(high.x, y).ToColor().ToVec4(),
                    weight.x);
  };
  return Color::From(glm::mix(row(low.y), row(high.y), weight.y));
}

const void* Texture::UploadData() const {
  if (format_ == TextureFormat::Float) return values_.data();
  return image_.Data();
}

void Texture::OnLoaded() {
  if (!file_.source) throw Error(ErrorKind::Content, "the texture's file is missing");
  // Taking file_ out leaves no pointer to the source behind in the texture.
  const TextureFile file = std::exchange(file_, {});
  const auto [source, here] = file.source->Locate(file.address);
  const AssetFile opened = source.Open(here);
  try {
    Decode(opened);
  } catch (const Error& error) {
    if (error.Kind() != ErrorKind::Content) throw;
    throw Error(ErrorKind::Content, opened.path + ": " + error.Message());
  }
}

std::string Texture::DrawingOf(const std::string& path, int density) {
  if (density == kDefaultSvgDensity || !path.ends_with(".svg")) return path;
  return Format("{0}@{1}x.svg", path.substr(0, path.size() - 4), density);
}

void Texture::Decode(const AssetFile& file) {
  const bool drawn = file.path.ends_with(".svg");
  if (drawn) {
    // These defaults come before the range check because Density answers 1 while none is set; a
    // value from the record stays.
    density_ = density_.value_or(kDefaultSvgDensity);
    mipmaps_ = mipmaps_.value_or(true);
  }
  if (Density() < 1 || Density() > kMostDensity) {
    throw Error(ErrorKind::Content, "the density is out of range");
  }
  const std::string drawing = DrawingOf(file.path, Density());
  if (drawn && drawing != file.path && !file.source.Contains(drawing)) {
    throw Error(ErrorKind::Content,
                Format("it has no drawing at density {0}, which publishing makes", Density()));
  }
  image_ = Image::Decode(drawing == file.path ? file.bytes : file.source.Open(drawing).bytes);
  // Layers are stacked in height: with 3 of them a height of 192 passes, and MeasureImage makes it
  // 64, while a height of 100 fails.
  if (IsArray() && image_.Size().y % layers_ != 0) {
    throw Error(ErrorKind::Content, "the image's height is no multiple of its layers");
  }
  if (!isData_) image_.BleedColors();
  MeasureImage();
}

// A layer count of zero or less divides by 1, so size_ is then the whole image.
void Texture::MeasureImage() { size_ = image_.Size() / Vec2i(1, IsArray() ? layers_ : 1); }

}  // namespace Engine
