/*
 * Turns SVG text into an Image, refusing what the image library would leave out of the drawing.
 * DrawSvg first makes a StrictReading, whose constructor parses the whole text with expat and
 * leaves the root's size in statedSize; a problem met on the way ends the parse and is thrown as a
 * content error. That size times the density then goes to SDL_image, and the surface that comes
 * back is converted to RGBA and copied, its rows turned over, into the Image. DrawSvgJob wraps
 * this for the worker, from standard input to a PNG on standard output.
 */
#include "content/svg_drawing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <expat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "content/worker.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/text.h"

namespace Quarn::Content {
namespace {

using namespace Engine;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Names = std::set<std::string, std::less<>>;

[[noreturn]] void Refuse(const std::string& reason) {
  throw Error(ErrorKind::Content, "bad image: " + reason);
}

// What the image library draws, found from its documentation and by drawing each.
const Names kShapes = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
// Matched as written, case and prefix included: the parser is made without namespace handling, so
// a root called "svg:svg" is refused as not being "svg".
const Names kElements = {
    "svg",    "g",       "defs", "title",    "desc",    "style",          "path",           "rect",
    "circle", "ellipse", "line", "polyline", "polygon", "linearGradient", "radialGradient", "stop"};

// Of every element, and of a style's declarations.
const Names kPresentation = {
    "fill",           "fill-opacity",    "fill-rule",         "stroke",
    "stroke-width",   "stroke-opacity",  "stroke-dasharray",  "stroke-dashoffset",
    "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "opacity",
    "display",        "stop-color",      "stop-opacity",      "font-size"};
const Names kEveryElement = {"id", "class", "style", "transform", "xml:space"};

// Of each kind of element.
const Names& GeometryOf(std::string_view element) {
  static const std::map<std::string, Names, std::less<>> geometry = {
      {"svg",
       {"xmlns", "xmlns:xlink", "version", "width", "height", "viewBox", "preserveAspectRatio", "x",
        "y"}},
      {"path", {"d"}},
      {"rect", {"x", "y", "width", "height", "rx", "ry"}},
      {"circle", {"cx", "cy", "r"}},
      {"ellipse", {"cx", "cy", "rx", "ry"}},
      {"line", {"x1", "y1", "x2", "y2"}},
      {"polyline", {"points"}},
      {"polygon", {"points"}},
      {"linearGradient",
       {"x1", "y1", "x2", "y2", "gradientUnits", "gradientTransform", "spreadMethod",
        "xlink:href"}},
      {"radialGradient",
       {"cx", "cy", "r", "fx", "fy", "gradientUnits", "gradientTransform", "spreadMethod",
        "xlink:href"}},
      {"stop", {"offset"}},
  };
  // For elements with no attributes of their own, such as g and defs, which may still have those
  // of kEveryElement and kPresentation. It is static because it is returned by reference.
  static const Names none;
  const auto found = geometry.find(element);
  return found == geometry.end() ? none : found->second;
}

// Lengths in an SVG file, in pixels at 96 to the inch.
constexpr std::array<std::pair<std::string_view, double>, 7> kUnits = {{
    {"", 1},
    {"px", 1},
    {"pt", 96.0 / 72},
    {"pc", 16},
    {"mm", 96 / 25.4},
    {"cm", 96 / 2.54},
    {"in", 96},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number at the start of `text`, which it then leaves.
std::optional<double> TakeNumber(std::string_view& text) {
  // Spaces and commas before a number are separators, so "0, 0 24,24" gives 0, 0, 24 and 24 over
  // four calls. When there is no number, `text` stays as it was.
  std::size_t at = 0;
  while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
  // from_chars takes a minus sign but no plus.
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0;
  const auto [end, failure] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (failure == std::errc::result_out_of_range) {
    value = std::numeric_limits<double>::infinity();
  } else if (failure != std::errc()) {
    return std::nullopt;
  }
  text.remove_prefix(end - text.data());
  return value;
}

// In pixels. A share of the window or of the font is 0, and the view box decides.
double LengthOf(std::string_view text) {
  std::string_view rest = text;
  const std::optional<double> value = TakeNumber(rest);
  // "72pt" is 72 * 96 / 72 = 96 pixels. "100%" and "2em" have units that kUnits lacks and give 0,
  // as a text without a number does, and ReadSize takes 0 as no size stated.
  if (!value) return 0;
  const std::string unit = Trim(rest);
  const auto known = std::ranges::find(kUnits, std::string_view(unit),
                                       &std::pair<std::string_view, double>::first);
  return known == kUnits.end() ? 0 : *value * known->second;
}

// The names of the properties that a list of declarations sets: "fill: red; stroke: blue".
std::vector<std::string> PropertiesIn(std::string_view declarations) {
  std::vector<std::string> names;
  for (const std::string& declaration : Split(declarations, ';')) {
    // Without a colon the whole declaration counts as the name, and is refused later unless it is
    // a known property. The blank after a last semicolon gives an empty name, which is dropped.
    const std::size_t colon = declaration.find(':');
    const std::string name = Trim(declaration.substr(0, colon));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

/// The whole file read by the parser, before anything is drawn.
class StrictReading {
 public:
  glm::dvec2 statedSize{};

  // The handlers run inside XML_Parse and reach this object through the user data. They do not
  // throw a refusal across the parser's C code: Stop keeps it in problem_, XML_Parse then returns
  // a failure, and Fail throws from here.
  explicit StrictReading(std::string_view svg)
      : parser_(XML_ParserCreate(nullptr), &XML_ParserFree) {
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &StrictReading::OnStart, &StrictReading::OnEnd);
    XML_SetCharacterDataHandler(parser_.get(), &StrictReading::OnText);
    XML_SetStartDoctypeDeclHandler(parser_.get(), &StrictReading::OnDoctype);
    // Fed in pieces, since the parser takes an int of bytes at a time.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    // The loop ends after the piece flagged as last, so an empty file is still parsed once, with
    // no bytes, and refused for having no element. A file of 2.5 MiB goes in as 1, 1 and 0.5 MiB,
    // with the flag on the third.
    for (std::size_t at = 0;;) {
      const std::size_t count = std::min(kPiece, svg.size() - at);
      const bool last = at + count == svg.size();
      if (XML_Parse(parser_.get(), svg.data() + at, static_cast<int>(count), last) !=
          XML_STATUS_OK) {
        Fail();
      }
      at += count;
      if (last) break;
    }
  }

 private:
  static StrictReading& Of(void* self) { return *static_cast<StrictReading*>(self); }

  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    Of(self).Start(name, attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* name) { Of(self).End(name); }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    Of(self).Text({text, static_cast<std::size_t>(length)});
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char* /*name*/, const XML_Char* /*system*/,
                                const XML_Char* /*public*/, int /*internal*/) {
    Of(self).Stop("it declares a document type, which the drawing passes over");
  }

  void Start(std::string_view name, const XML_Char** attributes) {
    // The parser may still call handlers after XML_StopParser, so nothing more is examined once a
    // problem is kept.
    if (!problem_.empty()) return;
    if (open_.empty() && name != "svg") {
      return Stop(Format("it is not an SVG file: its first element is <{0}>", name));
    }
    if (!open_.empty() && name == "svg") {
      return Stop("an <svg> within the <svg> is not drawn as it is shown");
    }
    if (!kElements.contains(name)) return Stop(Format("<{0}> is not drawn", name));
    const Names& geometry = GeometryOf(name);
    // Names and values stand by turns and a null ends them, hence the step of 2.
    for (const XML_Char** attribute = attributes; *attribute; attribute += 2) {
      const std::string_view attributeName = attribute[0];
      const std::string_view value = attribute[1];
      if (name == "svg") ReadSize(attributeName, value);
      // The root may declare any namespace, which changes nothing of the drawing.
      const bool declaration = name == "svg" && attributeName.starts_with("xmlns:");
      // Declaring a prefix on the root is accepted, but an attribute that uses it must still be in
      // one of these sets, as xlink:href is for gradients.
      if (!declaration && !geometry.contains(attributeName) &&
          !kEveryElement.contains(attributeName) && !kPresentation.contains(attributeName)) {
        return Stop(Format("the attribute \"{0}\" of <{1}> is not drawn", attributeName, name));
      }
      if (attributeName == "style") CheckDeclarations(value, name);
      CheckPaint(value, name);
      if (attributeName == "id" && name.ends_with("Gradient")) gradients_.emplace(value);
    }
    open_.emplace_back(name);
  }

  void End(std::string_view /*name*/) {
    if (!open_.empty() && open_.back() == "style") CheckStyleSheet();
    // An element that Start refuses is not pushed, so after a refused root an end can come with
    // nothing open.
    if (!open_.empty()) open_.pop_back();
  }

  void Text(std::string_view text) {
    // The parser may hand over one text in several calls, so the sheet is gathered here and
    // checked whole at its end tag.
    if (!open_.empty() && open_.back() == "style") styleSheet_.append(text);
  }

  // Works statedSize out anew as the root's attributes come, so their order does not matter. A
  // width of "10mm" is 37.8 pixels, rounded up to 38. With a width of "100%" and a viewBox of "0 0
  // 24 24" the length is 0, and the box gives 24. Width and height fall back to the box
  // separately.
  void ReadSize(std::string_view name, std::string_view value) {
    if (name == "width") width_ = LengthOf(value);
    if (name == "height") height_ = LengthOf(value);
    if (name == "viewBox") {
      std::array<double, 4> numbers{};
      for (double& number : numbers) {
        const std::optional<double> read = TakeNumber(value);
        // A view box with fewer than four numbers leaves box_ as it was.
        if (!read) return;
        number = *read;
      }
      box_ = {numbers[2], numbers[3]};
    }
    statedSize =
        glm::ceil(glm::dvec2(width_ > 0 ? width_ : box_.x, height_ > 0 ? height_ : box_.y));
  }

  void CheckDeclarations(std::string_view declarations, std::string_view element) {
    for (const std::string& property : PropertiesIn(declarations)) {
      if (!kPresentation.contains(property)) {
        return Stop(Format("the style \"{0}\" of <{1}> is not drawn", property, element));
      }
    }
  }

  // The library finds a gradient only among those that come before the shape that names it.
  void CheckPaint(std::string_view value, std::string_view element) {
    for (std::size_t at = value.find("url(#"); at != std::string_view::npos;
         at = value.find("url(#", at + 1)) {
      const std::size_t start = at + 5;
      // `start` is just past the five characters of "url(#". Without a closing bracket the id runs
      // to the end of the value.
      const std::string id(Trim(value.substr(start, value.find(')', start) - start)));
      if (!gradients_.contains(id)) {
        return Stop(
            Format("<{0}> names the gradient \"{1}\" before it is defined, and is not "
                   "drawn with it",
                   element, id));
      }
    }
  }

  // Its rules are "selector { declarations }".
  void CheckStyleSheet() {
    // With ".a{fill:red}.b{filter:none}" the first round accepts fill and cuts the sheet to
    // ".b{filter:none}", and the second refuses filter. Selectors are not examined. A rule that is
    // not closed is checked up to the end of the sheet, and ends the loop.
    std::string_view sheet = styleSheet_;
    for (std::size_t open = sheet.find('{'); open != std::string_view::npos;
         open = sheet.find('{')) {
      const std::size_t close = sheet.find('}', open);
      CheckDeclarations(sheet.substr(open + 1, close - open - 1), "style");
      if (close == std::string_view::npos) break;
      sheet.remove_prefix(close + 1);
    }
    styleSheet_.clear();
  }

  // The first problem is the one reported. Its line is read now, while the parser stands at the
  // place, and XML_FALSE makes the stop final, so XML_Parse cannot return OK.
  void Stop(const std::string& problem) {
    if (!problem_.empty()) return;
    problem_ = Format("{0}, on line {1}", problem, XML_GetCurrentLineNumber(parser_.get()));
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  [[noreturn]] void Fail() const {
    // Comes first, since a stopped parse also has an error code, which tells only that it was
    // aborted.
    if (!problem_.empty()) Refuse(problem_);
    Refuse(Format("it is not an SVG file: line {0}: {1}", XML_GetCurrentLineNumber(parser_.get()),
                  XML_ErrorString(XML_GetErrorCode(parser_.get()))));
  }

  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser_;
  std::vector<std::string> open_;
  std::string styleSheet_;
  Names gradients_;
  std::string problem_;
  double width_ = 0;
  double height_ = 0;
  glm::dvec2 box_{};
};

// The library answers nothing when an allocation fails, which under the worker's limit is the
// limit's doing.
Surface Checked(SDL_Surface* surface) {
  // SDL sets this text when an allocation fails. As bad_alloc it reaches the worker's own handler,
  // which names the memory limit, instead of being told as a bad image.
  if (!surface && std::string_view(SDL_GetError()) == "Out of memory") throw std::bad_alloc();
  if (!surface) Refuse(SDL_GetError());
  return {surface, &SDL_FreeSurface};
}

// A surface has its rows from the top.
const void* RowFromBottom(const SDL_Surface& surface, std::ptrdiff_t y) {
  // In a surface of 4 rows, y = 0 gives the last row in memory, 3, and y = 3 gives row 0. The step
  // is the pitch, since rows may be padded beyond their pixels.
  return static_cast<const std::byte*>(surface.pixels) + (surface.h - 1 - y) * surface.pitch;
}

}  // namespace

Image DrawSvg(std::string_view svg, int density) {
  // SDL takes the length as an int, and the cast below would not hold a larger one.
  if (svg.size() > INT_MAX) Refuse("it is too large");
  const StrictReading reading(svg);
  // Always at a size given, so that the drawing stays within it whatever the library makes of the
  // file.
  const Vec2i size = Image::WithinLimits(reading.statedSize * static_cast<double>(density));
  // The stream reads the bytes of `svg` in place, and the loader leaves it open, so it is closed
  // here on every way out.
  const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
      SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), &SDL_RWclose);
  const Surface drawn = Checked(IMG_LoadSizedSVG_RW(stream.get(), size.x, size.y));
  // RGBA32 means red, green, blue, alpha in memory order on any machine, which lets a row be
  // copied straight into Color32 pixels.
  const Surface rgba = Checked(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // Sized by the surface that came back, not by `size`, so the rows copied fit even if the library
  // chose other dimensions.
  Image image(Image::WithinLimits({rgba->w, rgba->h}));
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.At(0, y), RowFromBottom(*rgba, y), rgba->w * sizeof(Color32));
  }
  return image;
}

int DrawSvgJob(std::span<const std::string> arguments) {
  int density = 0;
  if (arguments.size() != 1 ||
      std::from_chars(arguments[0].data(), arguments[0].data() + arguments[0].size(), density).ec !=
          std::errc()) {
    throw Error(ErrorKind::Argument, "draw-svg takes a density");
  }
  const std::string png = DrawSvg(ReadStandardInput(), density).EncodePng();
  std::cout.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Flushed before the stream is tested, so that a failed write of buffered bytes is returned as
  // 1.
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace Quarn::Content
