#include "engine/render/svg_cost.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

using Point = glm::dvec2;

constexpr double kInfinite = std::numeric_limits<double>::infinity();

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

// How the library works, as far as its cost goes: rows are sampled five times, curves are cut
// until they lie within a quarter of a pixel of their chords, but no more than ten times, and a
// dash array has no more than eight entries.
constexpr int kSubsamples = 5;
constexpr double kTolerance = 0.25;
constexpr int kDeepestCut = 10;
constexpr std::size_t kMostDashes = 8;
// Rows of the image that the edges are counted in.
constexpr int kBands = 256;
// A stroke wider than this is a mistake, and the library's joins fail on it.
constexpr double kWidestStroke = 1e6;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number at the start of `text`, which it then leaves.
std::optional<double> TakeNumber(std::string_view& text) {
  std::size_t at = 0;
  while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0;
  const auto [end, failure] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (failure == std::errc::result_out_of_range) {
    value = kInfinite;
  } else if (failure != std::errc()) {
    return std::nullopt;
  }
  text.remove_prefix(end - text.data());
  return value;
}

// The next number in `text`, past anything that is not one.
std::optional<double> NextNumber(std::string_view& text) {
  while (!text.empty()) {
    // Past the blanks and commas first, so that each is looked at once.
    std::size_t at = 0;
    while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) ++at;
    text.remove_prefix(at);
    if (text.empty()) break;
    if (const std::optional<double> value = TakeNumber(text)) return value;
    text.remove_prefix(1);
  }
  return std::nullopt;
}

// A length in pixels; `relative` is what a share of 100 % or one em is.
double LengthOf(std::string_view text, double percent, double em) {
  std::string_view rest = text;
  const std::optional<double> value = TakeNumber(rest);
  if (!value) return 0;
  const std::string unit = Trim(rest);
  if (unit == "%") return *value / 100 * percent;
  if (unit == "em" || unit == "ex") return *value * em;
  const auto known = std::ranges::find(kUnits, std::string_view(unit),
                                       &std::pair<std::string_view, double>::first);
  return known == kUnits.end() ? 0 : *value * known->second;
}

// The value of the attribute `name` in `tag`; empty when it has none.
std::string_view AttributeIn(std::string_view tag, std::string_view name) {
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

// Every attribute of a tag, and every declaration of its style, which wins.
std::map<std::string, std::string, std::less<>> AttributesOf(std::string_view tag) {
  std::map<std::string, std::string, std::less<>> attributes;
  for (std::size_t at = 0; at < tag.size();) {
    const std::size_t equals = tag.find('=', at);
    if (equals == std::string_view::npos) break;
    std::size_t quote = equals + 1;
    while (quote < tag.size() && IsSpace(tag[quote])) ++quote;
    if (quote == tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) break;
    std::size_t end = tag.find(tag[quote], quote + 1);
    if (end == std::string_view::npos) end = tag.size();
    std::size_t name = equals;
    while (name > at && IsSpace(tag[name - 1])) --name;
    std::size_t start = name;
    while (start > at && !IsSpace(tag[start - 1])) --start;
    attributes[std::string(tag.substr(start, name - start))] =
        tag.substr(quote + 1, end - quote - 1);
    at = end + 1;
  }
  if (const auto style = attributes.find("style"); style != attributes.end()) {
    const std::string declarations = style->second;
    for (const std::string& declaration : Split(declarations, ';')) {
      const std::size_t colon = declaration.find(':');
      if (colon == std::string::npos) continue;
      attributes[Trim(declaration.substr(0, colon))] = Trim(declaration.substr(colon + 1));
    }
  }
  return attributes;
}

// The linear part and the offset of a transform: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Affine operator*(const Affine& then) const {
    return {a * then.a + c * then.b, b * then.a + d * then.b,     a * then.c + c * then.d,
            b * then.c + d * then.d, a * then.e + c * then.f + e, b * then.e + d * then.f + f};
  }
  Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // At least the most that it stretches a length, and at most twice the mean scale that the
  // library gives stroke widths and dashes.
  double Stretch() const { return std::sqrt(a * a + b * b + c * c + d * d); }
};

Affine TransformOf(std::string_view text) {
  Affine transform;
  // The first ')' at or after each '(' is found once for all of them, and no step takes more than
  // six numbers, so that a text of many brackets is read in one pass.
  std::size_t close = text.find(')');
  for (std::size_t open = text.find('('); open != std::string_view::npos;
       open = text.find('(', open + 1)) {
    if (close != std::string_view::npos && close < open) close = text.find(')', open);
    std::size_t start = open;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) --start;
    const std::string_view name = text.substr(start, open - start);
    std::string_view arguments = text.substr(open + 1, close - open - 1);
    std::vector<double> n;
    while (n.size() < 6) {
      const std::optional<double> value = TakeNumber(arguments);
      if (!value) break;
      n.push_back(*value);
    }
    const std::size_t given = n.size();
    n.resize(6, 0);
    Affine step;
    const double radians = n[0] * std::numbers::pi / 180;
    if (name == "matrix") {
      step = {n[0], n[1], n[2], n[3], n[4], n[5]};
    } else if (name == "translate") {
      step.e = n[0];
      step.f = n[1];
    } else if (name == "scale") {
      step.a = n[0];
      step.d = given < 2 ? n[0] : n[1];
    } else if (name == "rotate") {
      step = {std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
      step = Affine{1, 0, 0, 1, n[1], n[2]} * step * Affine{1, 0, 0, 1, -n[1], -n[2]};
    } else if (name == "skewX") {
      step.c = std::tan(radians);
    } else if (name == "skewY") {
      step.b = std::tan(radians);
    }
    transform = transform * step;
  }
  return transform;
}

// Dashes that a dash array cuts a length into, for each unit of it, and the most at its ends.
struct Dashing {
  double perLength = 0;
  double count = 0;
};

Dashing DashingOf(std::string_view text, double percent, double em) {
  const std::string trimmed = Trim(text);
  if (trimmed == "none") return {};
  std::vector<double> lengths;
  for (std::string_view rest = trimmed; !rest.empty();) {
    std::size_t end = 0;
    while (end < rest.size() && (IsSpace(rest[end]) || rest[end] == ',')) ++end;
    while (end < rest.size() && !IsSpace(rest[end]) && rest[end] != ',') ++end;
    lengths.push_back(std::max(0.0, LengthOf(rest.substr(0, end), percent, em)));
    rest.remove_prefix(end);
  }
  if (lengths.empty()) return {};
  // An odd count is repeated; the library keeps only the first entries, though another may not.
  double perLength = 0;
  for (const std::size_t kept : {std::min(lengths.size(), kMostDashes), lengths.size()}) {
    double period = 0;
    for (std::size_t i = 0; i < kept; ++i) period += lengths[i];
    perLength = std::max(perLength, period > 0 ? static_cast<double>(kept) / period : kInfinite);
  }
  return {perLength, 2.0 * static_cast<double>(lengths.size())};
}

// What a shape inherits from the groups around it.
struct Style {
  Affine transform;
  bool fills = true;
  bool strokes = false;
  double strokeWidth = 1;
  double fontSize = 16;
  Dashing dashing;
};

// One straight or cubic piece of a path's outline, in pixels.
struct Piece {
  std::array<Point, 4> points;
  bool curved = false;
};

// Counts the points that flattening a piece gives, as the library cuts it.
void Flatten(const std::array<Point, 4>& p, int depth, double& points, double& calls) {
  ++calls;
  if (depth > kDeepestCut) return;
  const Point chord = p[3] - p[0];
  const auto across = [&](Point q) {
    return std::abs((q.x - p[3].x) * chord.y - (q.y - p[3].y) * chord.x);
  };
  const double bend = across(p[1]) + across(p[2]);
  // Half the tolerance, which cuts at least as often as the library does in single precision.
  if (bend * bend < kTolerance / 2 * glm::dot(chord, chord)) {
    ++points;
    return;
  }
  const Point p01 = (p[0] + p[1]) / 2.0, p12 = (p[1] + p[2]) / 2.0, p23 = (p[2] + p[3]) / 2.0;
  const Point p012 = (p01 + p12) / 2.0, p123 = (p12 + p23) / 2.0, middle = (p012 + p123) / 2.0;
  Flatten({p[0], p01, p012, middle}, depth + 1, points, calls);
  Flatten({middle, p123, p23, p[3]}, depth + 1, points, calls);
}

// The pieces of a shape's outline in its own units, given in turn to `take`, and how many
// subpaths they make.
class Outline {
 public:
  explicit Outline(std::function<void(const Piece&)> take) : take_(std::move(take)) {}

  int Subpaths() const { return subpaths_; }

  void Move(Point to) {
    ++subpaths_;
    at_ = start_ = to;
  }
  void Line(Point to) {
    take_({{at_, at_, to, to}, false});
    at_ = to;
  }
  void Curve(Point a, Point b, Point to) {
    take_({{at_, a, b, to}, true});
    at_ = to;
  }
  void Close() {
    Line(start_);
    at_ = start_;
  }
  // An arc, as the library draws it: in up to five curves, of which each is within the circle
  // that holds the arc.
  void Arc(Point radii, Point to) {
    const double radius = std::max({std::abs(radii.x), std::abs(radii.y), glm::length(to - at_)});
    const Point low = glm::min(at_, to) - radius * 2, high = glm::max(at_, to) + radius * 2;
    for (int i = 0; i < 5; ++i) take_({{at_, low, high, to}, true});
    at_ = to;
  }
  // An ellipse about `centre`, in four curves.
  void Ellipse(Point centre, Point radii) {
    const std::array<Point, 4> ends = {centre + Point(radii.x, 0), centre + Point(0, radii.y),
                                       centre - Point(radii.x, 0), centre - Point(0, radii.y)};
    Move(ends[0]);
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const Point& next = ends[(i + 1) % ends.size()];
      const Point corner = ends[i] + next - centre;
      Curve(corner, corner, next);
    }
  }
  Point At() const { return at_; }

 private:
  std::function<void(const Piece&)> take_;
  Point at_;
  Point start_;
  int subpaths_ = 0;
};

// Follows the commands of a path's data into an outline.
class PathTracer {
 public:
  explicit PathTracer(Outline& outline) : outline_(outline) {}

  // Reads on past what it does not know, as the library does, so that nothing is left uncounted.
  void Trace(std::string_view data) {
    while (true) {
      std::size_t at = 0;
      while (at < data.size() && (IsSpace(data[at]) || data[at] == ',')) ++at;
      data.remove_prefix(at);
      if (data.empty()) return;
      const char next = data[0];
      if (std::isdigit(static_cast<unsigned char>(next)) == 0 && next != '.' && next != '-' &&
          next != '+') {
        data.remove_prefix(1);
        command_ = next;
        if (command_ == 'z' || command_ == 'Z') {
          outline_.Close();
          previous_ = command_;
        }
        continue;
      }
      TakeSegment(data);
    }
  }

 private:
  static constexpr std::string_view kCommands = "MLTHVCSQA";
  static constexpr std::array kArguments = {2, 2, 2, 1, 1, 6, 4, 4, 7};

  void TakeSegment(std::string_view& data) {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command_)));
    const std::size_t known = kind == 0 ? std::string_view::npos : kCommands.find(kind);
    std::array<double, 7> n{};
    const int count = known == std::string_view::npos ? 1 : kArguments[known];
    for (int i = 0; i < count; ++i) {
      const std::optional<double> value = TakeNumber(data);
      if (!value) {
        // What begins as a number and is none is passed over; anything else is read next.
        if (i == 0) data.remove_prefix(1);
        return;
      }
      n[i] = *value;
    }
    if (known != std::string_view::npos) Add(kind, n);
  }

  void Add(char kind, const std::array<double, 7>& n) {
    const bool relative = std::islower(static_cast<unsigned char>(command_)) != 0;
    const Point from = outline_.At();
    const Point base = relative ? from : Point();
    const auto point = [&](int i) { return base + Point(n[i], n[i + 1]); };
    const bool smooth = std::string_view("CcSsQqTt").find(previous_) != std::string_view::npos;
    const Point reflected = smooth ? from * 2.0 - control_ : from;
    switch (kind) {
      case 'M':
        outline_.Move(point(0));
        command_ = relative ? 'l' : 'L';
        break;
      case 'L':
        outline_.Line(point(0));
        break;
      case 'H':
        outline_.Line({(relative ? from.x : 0) + n[0], from.y});
        break;
      case 'V':
        outline_.Line({from.x, (relative ? from.y : 0) + n[0]});
        break;
      case 'C':
        control_ = point(2);
        outline_.Curve(point(0), control_, point(4));
        break;
      case 'S':
        control_ = point(0);
        outline_.Curve(reflected, control_, point(2));
        break;
      case 'Q':
        control_ = point(0);
        outline_.Curve(control_, control_, point(2));
        break;
      case 'T':
        control_ = reflected;
        outline_.Curve(control_, control_, point(0));
        break;
      default:
        outline_.Arc({n[0], n[1]}, base + Point(n[5], n[6]));
    }
    previous_ = command_;
  }

  Outline& outline_;
  char command_ = 0;
  Point control_;  // the last control point, which S and T reflect
  char previous_ = 0;
};

void TracePoints(std::string_view points, bool closed, Outline& outline) {
  bool first = true;
  while (true) {
    const std::optional<double> x = NextNumber(points);
    const std::optional<double> y = x ? NextNumber(points) : std::nullopt;
    if (!y) break;
    if (first) {
      outline.Move({*x, *y});
    } else {
      outline.Line({*x, *y});
    }
    first = false;
  }
  if (closed && !first) outline.Close();
}

void TraceShape(std::string_view name, const std::map<std::string, std::string, std::less<>>& a,
                Outline& outline) {
  const auto number = [&](std::string_view key) {
    const auto found = a.find(key);
    return found == a.end() ? 0.0 : LengthOf(found->second, 0, 0);
  };
  if (name == "path") {
    if (const auto data = a.find("d"); data != a.end()) PathTracer(outline).Trace(data->second);
  } else if (name == "rect") {
    const Point corner(number("x"), number("y")), size(number("width"), number("height"));
    const Point round(std::max(number("rx"), number("ry")));
    outline.Move(corner);
    for (const Point& next :
         {corner + Point(size.x, 0), corner + size, corner + Point(0, size.y)}) {
      outline.Line(next);
      if (round.x > 0) outline.Curve(next + round, next - round, next);
    }
    outline.Close();
  } else if (name == "circle" || name == "ellipse") {
    const double r = number("r");
    outline.Ellipse({number("cx"), number("cy")},
                    name == "circle" ? Point(r, r) : Point(number("rx"), number("ry")));
  } else if (name == "line") {
    outline.Move({number("x1"), number("y1")});
    outline.Line({number("x2"), number("y2")});
  } else if (name == "polyline" || name == "polygon") {
    const auto points = a.find("points");
    if (points != a.end()) TracePoints(points->second, name == "polygon", outline);
  }
}

// The length of a comment, a declaration or character data at the start of `rest`; 0 for a tag.
std::size_t Skipped(std::string_view rest) {
  for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"},
                                    std::pair{"<?", "?>"}, std::pair{"<!", ">"}}) {
    if (!rest.starts_with(open)) continue;
    const std::size_t end = rest.find(close);
    return end == std::string_view::npos ? rest.size() : end + std::string_view(close).size();
  }
  return 0;
}

std::size_t TagEnd(std::string_view rest) {
  char quote = 0;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (quote != 0) {
      if (rest[i] == quote) quote = 0;
    } else if (rest[i] == '"' || rest[i] == '\'') {
      quote = rest[i];
    } else if (rest[i] == '>') {
      return i;
    }
  }
  return rest.size();
}

// The first <svg> tag that is not within a comment or character data.
std::string_view SvgTagIn(std::string_view svg) {
  for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
    const std::string_view rest = svg.substr(at);
    if (const std::size_t skipped = Skipped(rest)) {
      at += skipped - 1;
      continue;
    }
    if (rest.size() > 4 && rest.starts_with("<svg") &&
        (IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
      return rest.substr(0, TagEnd(rest));
    }
  }
  return {};
}

// What the <svg> tag says of the document's size.
struct SvgTag {
  Point stated;
  Point origin;
  Point box;

  static SvgTag Of(std::string_view svg) {
    const std::string_view tag = SvgTagIn(svg);
    std::string_view box = AttributeIn(tag, "viewBox");
    std::array<double, 4> numbers{};
    for (double& number : numbers) {
      const std::optional<double> value = TakeNumber(box);
      if (!value) return {Stated(tag), {}, {}};
      number = *value;
    }
    return {Stated(tag), {numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
  }

 private:
  // A relative length, such as a share of the window or of the font, is 0: the view box decides.
  static Point Stated(std::string_view tag) {
    return {LengthOf(AttributeIn(tag, "width"), 0, 0), LengthOf(AttributeIn(tag, "height"), 0, 0)};
  }
};

bool IsShape(std::string_view name) {
  for (const char* shape : {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}) {
    if (name == shape) return true;
  }
  return false;
}

// Edges that may cross a row, counted in bands of rows.
class Bands {
 public:
  // No more bands than rows, so that a small image costs little to measure however many shapes.
  explicit Bands(double height)
      : height_(height),
        count_(static_cast<int>(std::clamp(std::ceil(height), 1.0, double{kBands}))),
        added_(count_ + 1) {}

  void Add(double top, double bottom, double edges) {
    if (bottom < 0 || top >= height_ || std::isnan(top) || std::isnan(bottom)) {
      if (std::isnan(top) || std::isnan(bottom)) Add(0, height_, edges);
      return;
    }
    const auto band = [&](double y) {
      return static_cast<int>(std::clamp(y / height_ * count_, 0.0, count_ - 1.0));
    };
    added_[band(top)] += edges;
    added_[band(bottom) + 1] -= edges;
    used_ = true;
  }

  // The most edges that a row crosses, the crossings of all rows, and an upper bound of the work
  // that keeping each row's edges in order takes.
  struct Sweep {
    double most = 0, crossings = 0, ordering = 0;
  };
  Sweep Total() const {
    Sweep sweep;
    if (!used_) return sweep;
    const double rows = height_ / count_ * kSubsamples + kSubsamples;
    double edges = 0;
    for (int i = 0; i < count_; ++i) {
      edges += added_[i];
      sweep.most = std::max(sweep.most, edges);
      sweep.crossings += edges * rows;
      sweep.ordering += edges * edges * rows;
    }
    return sweep;
  }

 private:
  double height_;
  int count_;
  std::vector<double> added_;
  bool used_ = false;
};

// Steps of each kind of work, found by timing the library's drawing of files made to have much of
// one kind.
struct Rates {
  static constexpr double kRowPixel = 1.0 / 32;
  static constexpr double kRow = 20;
  static constexpr double kCut = 3;
  static constexpr double kEdge = 40;
  static constexpr double kCrossing = 4;
  static constexpr double kOrdering = 1;
  static constexpr double kDash = 50;
  static constexpr double kParsedByte = 20;
  static constexpr double kGradientLookup = 20;
};

class Measure {
 public:
  Measure(std::string_view svg, Vec2i size) : svg_(svg), size_(size) {}

  SvgCost Run() {
    FitToSize();
    ReadStyleSheets();
    std::vector<Style> styles = {Style{}};
    styles.back().transform = toPixels_;
    for (std::size_t at = svg_.find('<'); at != std::string_view::npos && !Over();
         at = svg_.find('<', at)) {
      const std::string_view rest = svg_.substr(at);
      if (const std::size_t skipped = Skipped(rest)) {
        at += skipped;
        continue;
      }
      const std::size_t end = TagEnd(rest);
      const std::string_view tag = rest.substr(1, end - 1);
      at += end + 1;
      if (tag.starts_with('/')) {
        if (styles.size() > 1) styles.pop_back();
        continue;
      }
      const bool closed = tag.ends_with('/');
      std::size_t nameEnd = 0;
      while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
      const std::string_view name = tag.substr(0, nameEnd);
      const Style style = Inherit(styles.back(), AttributesOf(tag.substr(nameEnd)));
      if (name == "linearGradient" || name == "radialGradient") ++gradients_;
      if (IsShape(name)) AddShape(name, tag.substr(nameEnd), style);
      if (!closed) {
        styles.push_back(style);
        if (static_cast<int>(styles.size()) > SvgCost::kDeepestNesting + 1) {
          throw Error(ErrorKind::Content, Format("bad image: it nests groups deeper than {0}",
                                                 SvgCost::kDeepestNesting));
        }
      }
    }
    Spend("the file's length", static_cast<double>(svg_.size()) * Rates::kParsedByte);
    Spend("gradients", shapes_ * gradients_ * Rates::kGradientLookup);
    cost_.bytes = std::max(cost_.bytes, passBytes_) + parsedBytes_ +
                  static_cast<double>(size_.x) * size_.y * 4;
    cost_.costliest =
        std::ranges::max_element(spent_, {}, [](const auto& kind) { return kind.second; })->first;
    return cost_;
  }

 private:
  // From the document's units to pixels. Where the proportions of the size and the view box
  // differ, a shape's place in the rows is known only within the difference.
  void FitToSize() {
    const SvgTag tag = SvgTag::Of(svg_);
    const Point units = tag.box.x > 0 && tag.box.y > 0         ? tag.box
                        : tag.stated.x > 0 && tag.stated.y > 0 ? tag.stated
                                                               : Point(size_);
    const Point origin = tag.box.x > 0 && tag.box.y > 0 ? tag.origin : Point();
    const double scale = std::max(size_.x / units.x, size_.y / units.y);
    toPixels_ = Affine{scale, 0, 0, scale, -origin.x * scale, -origin.y * scale};
    slack_ = std::abs(units.y * scale - size_.y);
    diagonal_ = glm::length(units) / std::numbers::sqrt2;
  }

  // Applies what `attributes` say to `style`.
  void Apply(const std::map<std::string, std::string, std::less<>>& attributes,
             Style& style) const {
    const auto value = [&](std::string_view key) -> const std::string* {
      const auto found = attributes.find(key);
      return found == attributes.end() ? nullptr : &found->second;
    };
    if (const std::string* size = value("font-size")) {
      style.fontSize = std::max(style.fontSize, LengthOf(*size, style.fontSize, style.fontSize));
    }
    if (const std::string* fill = value("fill")) style.fills = Trim(*fill) != "none";
    if (const std::string* stroke = value("stroke")) style.strokes = Trim(*stroke) != "none";
    if (const std::string* width = value("stroke-width")) {
      style.strokeWidth = LengthOf(*width, diagonal_, style.fontSize);
    }
    if (const std::string* dashes = value("stroke-dasharray")) {
      style.dashing = DashingOf(*dashes, diagonal_, style.fontSize);
    }
    if (const std::string* transform = value("transform")) {
      style.transform = style.transform * TransformOf(*transform);
    }
  }

  // A style sheet may name any shape, so each shape is taken to have the costliest of what its
  // rules say, gathered once here.
  void ReadStyleSheets() {
    sheet_.fills = sheet_.strokes = false;
    sheet_.strokeWidth = 0;
    for (std::size_t at = svg_.find("<style"); at != std::string_view::npos;
         at = svg_.find("<style", at + 1)) {
      const std::size_t open = svg_.find('>', at);
      const std::size_t close = svg_.find("</style", open);
      if (open == std::string_view::npos) break;
      std::string_view rest =
          svg_.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
      while (!rest.empty()) {
        const std::size_t start = rest.find('{');
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(rest.find('}', start), rest.size());
        Style ruled;
        ruled.fontSize = sheet_.fontSize;
        const auto rules =
            AttributesOf(" style=\"" + std::string(rest.substr(start + 1, end - start - 1)) + "\"");
        Apply(rules, ruled);
        if (rules.contains("transform")) {
          sheetStretch_ = std::max(sheetStretch_, ruled.transform.Stretch());
        }
        sheet_.fontSize = std::max(sheet_.fontSize, ruled.fontSize);
        sheet_.fills = sheet_.fills || ruled.fills;
        sheet_.strokes = sheet_.strokes || ruled.strokes;
        sheet_.strokeWidth = std::max(sheet_.strokeWidth, ruled.strokeWidth);
        sheet_.dashing.perLength = std::max(sheet_.dashing.perLength, ruled.dashing.perLength);
        sheet_.dashing.count = std::max(sheet_.dashing.count, ruled.dashing.count);
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
      if (close == std::string_view::npos) break;
      at = close;
    }
  }

  Style Inherit(const Style& parent, const std::map<std::string, std::string, std::less<>>& own) {
    Style style = parent;
    Apply(own, style);
    style.fills = style.fills || sheet_.fills;
    style.strokes = style.strokes || sheet_.strokes;
    style.strokeWidth = std::max(style.strokeWidth, sheet_.strokeWidth);
    style.dashing.perLength = std::max(style.dashing.perLength, sheet_.dashing.perLength);
    style.dashing.count = std::max(style.dashing.count, sheet_.dashing.count);
    return style;
  }

  void AddShape(std::string_view name, std::string_view tag, const Style& style) {
    ++shapes_;
    // A transform in a sheet may stretch the shape, and moves it to rows unknown.
    const double stretch = style.transform.Stretch() * sheetStretch_;
    const double slack = sheetStretch_ > 1 ? kInfinite : slack_;
    if (!std::isfinite(stretch)) {
      Spend("transforms", kInfinite);
      return;
    }
    const double width = style.strokes ? style.strokeWidth * stretch : 0;
    if (!(width <= kWidestStroke)) {
      Spend("stroke widths", kInfinite);
      return;
    }
    const double joinPoints = 2.5 * std::sqrt(width / 2) + 4;
    const double height = size_.y;
    Bands fillBands(height), strokeBands(height);
    double pieces = 0, points = 0, cuts = 0, length = 0, dashes = 0;
    Outline outline([&](const Piece& local) {
      Piece piece = local;
      for (Point& p : piece.points) p = style.transform.Apply(p) * sheetStretch_;
      double piecePoints = 1;
      if (piece.curved && Over(cuts * Rates::kCut)) {
        // No longer worth following: the file is refused.
        piecePoints = 1 << kDeepestCut;
        cuts += 2 << (kDeepestCut + 1);
      } else if (piece.curved) {
        piecePoints = 0;
        Flatten(piece.points, 0, piecePoints, cuts);
      }
      const auto& p = piece.points;
      double pieceLength =
          glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]);
      if (std::isnan(pieceLength)) pieceLength = kInfinite;
      const double top = std::min({p[0].y, p[1].y, p[2].y, p[3].y}) - slack;
      const double bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y}) + slack;
      // A flattened curve crosses a row where the curve does, at most three times.
      fillBands.Add(top, bottom, piece.curved ? 3 : 1);
      const double localLength = stretch > 0 ? pieceLength / stretch : 0;
      const double pieceDashes = style.dashing.perLength * 2 * localLength;
      // Two sides for each point, and a join or two caps, each crossing a row twice.
      strokeBands.Add(top - width, bottom + width, 2 * piecePoints * 3 + pieceDashes * 6);
      ++pieces;
      points += piecePoints;
      length += pieceLength;
      dashes += pieceDashes;
    });
    TraceShape(name, AttributesOf(tag), outline);
    const double subpaths = outline.Subpaths();
    parsedBytes_ += pieces * 32;
    if (style.fills) {
      AddPass(fillBands, cuts, points + subpaths, length);
    }
    if (style.strokes && width > 0) {
      dashes += style.dashing.count * subpaths;
      Spend("dashes", dashes * Rates::kDash);
      const double outlinePoints = (points + 2 * dashes + 2 * subpaths) * joinPoints;
      AddPass(strokeBands, cuts, outlinePoints, 2 * length + outlinePoints * (4 * width + 1));
    }
  }

  // One sweep of the rows: of a fill, or of a stroke's outline.
  void AddPass(const Bands& bands, double cuts, double edges, double edgeLengths) {
    const double height = size_.y;
    const Bands::Sweep sweep = bands.Total();
    const double crossings = std::min({sweep.crossings, kSubsamples * edgeLengths + 2 * edges,
                                       kSubsamples * height * edges + edges});
    Spend("rows", height * (size_.x * Rates::kRowPixel + kSubsamples * Rates::kRow));
    Spend("curves", cuts * Rates::kCut);
    Spend("edges", edges * (Rates::kEdge + std::log2(edges + 1)));
    Spend("edges that share rows", crossings * Rates::kCrossing);
    Spend("edges that share rows",
          std::min(sweep.ordering, sweep.most * (crossings + edges)) * Rates::kOrdering);
    passBytes_ = std::max(passBytes_, edges * 48);
  }

  void Spend(const std::string& kind, double steps) {
    if (std::isnan(steps)) steps = kInfinite;
    spent_[kind] += steps;
    cost_.steps += steps;
  }

  bool Over(double more = 0) const { return !(cost_.steps + more <= SvgCost::kMostSteps); }

  std::string_view svg_;
  Vec2i size_;
  Affine toPixels_;
  double slack_ = 0;
  double diagonal_ = 0;
  Style sheet_;
  double sheetStretch_ = 1;
  double shapes_ = 0;
  double gradients_ = 0;
  double passBytes_ = 0;
  double parsedBytes_ = 0;
  std::map<std::string, double> spent_ = {{"the file's length", 0}};
  SvgCost cost_;
};

}  // namespace

SvgCost SvgCost::Of(std::string_view svg, Vec2i size) { return Measure(svg, size).Run(); }

glm::dvec2 SvgStatedSize(std::string_view svg) {
  const SvgTag tag = SvgTag::Of(svg);
  return glm::ceil(glm::dvec2(tag.stated.x > 0 ? tag.stated.x : tag.box.x,
                              tag.stated.y > 0 ? tag.stated.y : tag.box.y));
}

}  // namespace Engine
