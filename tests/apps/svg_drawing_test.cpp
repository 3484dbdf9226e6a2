/*
 * Checks how DrawSvg turns SVG text and a density into an image, or refuses the text with a
 * Content error that says why. The first test covers the size, taken from the attributes of the
 * root element, and its limits. The second covers input that is malformed or holds something the
 * drawing would leave out, where the message gives the element and its line. The last draws one
 * picture with several features and samples two of its pixels.
 */
#include "content/svg_drawing.h"

#include <tuple>

#include "engine/base/format.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using Quarn::Content::DrawSvg;

// A side comes from its own attribute if that states an absolute length, or else from the viewBox,
// and is then multiplied by the density. So width 40 with viewBox "5 5 30 10" gives 40 by 10,
// while "100%" and "2em" give way to 30 by 10. Units count at 96 to the inch: 12pt is 12 * 96 / 72
// = 16, and 1cm is 37.8, rounded to 38.
TEST(SvgDrawingTest, IsDrawnAtTheSizeThatItStatesTimesItsDensity) {
  const std::vector<std::tuple<const char*, int, Vec2i>> cases = {
      {R"(<svg width="40" height="20"></svg>)", 1, {40, 20}},
      {R"(<svg width = "40" height= '20'></svg>)", 3, {120, 60}},
      {R"(<svg viewBox="0,0,30,10"></svg>)", 2, {60, 20}},
      {R"(<svg stroke-width="9" width="40" viewBox="5 5 30 10"></svg>)", 1, {40, 10}},
      {R"(<svg width="100%" height="2em" viewBox="0 0 30 10"></svg>)", 1, {30, 10}},
      {R"(<svg width="1in" height="12pt"></svg>)", 1, {96, 16}},
      {R"(<svg width="2pc" height="1cm"></svg>)", 1, {32, 38}},
      {R"(<svg width="10.5" height="3.2"></svg>)", 2, {23, 7}},
      {R"(<!-- <svg width="9000"> --><svg width="40" height="20"></svg>)", 1, {40, 20}},
  };
  for (const auto& [svg, density, size] : cases) {
    EXPECT_EQ(DrawSvg(svg, density).Size(), size) << svg;
  }
  // A side that is missing with no viewBox to supply it, or that is zero in either place, leaves
  // nothing to draw on.
  for (const char* svg : {R"(<svg width="40"></svg>)", R"(<svg width="0" height="5"></svg>)",
                          R"(<svg height="5" viewBox="0 0 0 5"></svg>)"}) {
    EXPECT_ERROR(DrawSvg(svg, 2), Content, "bad image: it has no size");
  }
  // The message gives the size after the density: 50in is 50 * 96 * 2 = 9600. At density 2, 4097
  // is the first whole width past 8192. A width of 1e30 fits no integer, so it is reported as
  // 10^18 and does not overflow.
  const std::vector<std::pair<const char*, const char*>> large = {
      {R"(<svg width="3000" height="3000"></svg>)", "6000 by 6000"},
      {R"(<svg width="50in" height="1in"></svg>)", "9600 by 192"},
      {R"(<svg viewBox="0 0 4097 1"></svg>)", "8194 by 2"},
      {R"(<svg width="1e30" height="1"></svg>)", "1000000000000000000 by 2"},
  };
  for (const auto& [svg, size] : large) {
    EXPECT_ERROR(
        DrawSvg(svg, 2), Content,
        Format("bad image: it is {0} pixels, and an image may have at most 8192 on a side", size));
  }
}

TEST(SvgDrawingTest, WhatIsNotWellFormedOrNotDrawnIsRefusedNamingItsLine) {
  const auto svg = [](const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
           "\n  width=\"20\" height=\"20\">\n" +
           body + "\n</svg>";
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Cut short, or no XML at all.
      {svg(R"(<rect width="20" height="20"/>)").substr(0, 110),
       "it is not an SVG file: line 3: unclosed token"},
      {"circles and squares\nof many colours", "it is not an SVG file: line 1: syntax error"},
      {"", "it is not an SVG file: line 1: no element found"},
      {"<html><svg width=\"2\" height=\"2\"/></html>",
       "it is not an SVG file: its first element is <html>, on line 1"},
      // What the drawing passes over, where an editor shows something.
      {svg(R"(<rect id="r" width="9" height="9"/><use xlink:href="#r" x="10"/>)"),
       "<use> is not drawn, on line 3"},
      {svg("<text x=\"1\" y=\"10\">Hi</text>"), "<text> is not drawn, on line 3"},
      {svg("\n<image width=\"2\" height=\"2\" xlink:href=\"a.png\"/>"),
       "<image> is not drawn, on line 4"},
      {svg(R"(<filter id="f"><feGaussianBlur stdDeviation="2"/></filter>)"),
       "<filter> is not drawn, on line 3"},
      {svg(R"(<svg width="10" height="10"><rect width="9" height="9"/></svg>)"),
       "an <svg> within the <svg> is not drawn as it is shown, on line 3"},
      {svg(R"(<a href="#"><rect width="9" height="9"/></a>)"), "<a> is not drawn, on line 3"},
      {svg(R"x(<rect width="9" height="9" filter="url(#f)"/>)x"),
       "the attribute \"filter\" of <rect> is not drawn, on line 3"},
      {svg(R"x(<rect width="9" height="9" style="fill: red; mask: url(#m)"/>)x"),
       "the style \"mask\" of <rect> is not drawn, on line 3"},
      {svg("<style>.a { fill: red }\n.b { clip-path: url(#c) }</style>"),
       "the style \"clip-path\" of <style> is not drawn, on line 4"},
      {svg("<rect width=\"9\" height=\"9\" style=\"fill: url(#g)\"/>\n<linearGradient "
           "id=\"g\"><stop offset=\"0\"/></linearGradient>"),
       "<rect> names the gradient \"g\" before it is defined, and is not drawn with it, on line 3"},
      {"<!DOCTYPE svg [<!ENTITY a \"aaaa\">]>\n" + svg("<rect width=\"9\" height=\"9\"/>"),
       "it declares a document type, which the drawing passes over, on line 1"},
  };
  for (const auto& [file, problem] : cases) {
    EXPECT_ERROR(DrawSvg(file, 2), Content, "bad image: " + problem) << file;
  }
}

TEST(SvgDrawingTest, WhatArtHasIsDrawn) {
  const Image drawn = DrawSvg(R"x(<svg xmlns="http://www.w3.org/2000/svg" width="100"
      xmlns:editor="urn:an-editor" height="100"><style>.red { fill: red }</style>
      <defs><linearGradient id="sky" x1="0" x2="0" y2="1"><stop offset="0" stop-color="#00f"/>
        <stop offset="1" stop-color="#0ff" stop-opacity="0.5"/></linearGradient></defs>
      <rect width="100" height="20" fill="url(#sky)"/>
      <g transform="translate(50 50) scale(0.5)">
        <circle r="80" fill="none" stroke="navy" stroke-width="6" stroke-dasharray="12 6"/>
        <path d="M-60 0 C-60 -40 60 -40 60 0 S0 60 -60 0 z" fill="gold" stroke="black"/>
        <rect x="-20" y="-20" width="40" height="40" rx="6" class="red"/></g></svg>)x",
                              2);
  EXPECT_EQ(drawn.Size(), Vec2i(200, 200));
  // The group puts its origin at 50, 50 and halves its content, so the red square spans 40 to 60,
  // which is pixels 80 to 120 at density 2. It comes last in the group, and so covers the gold
  // path here.
  EXPECT_EQ(drawn.At(100, 100), (Color32{255, 0, 0, 255}));
  // Row 199 is the top one, as rows count from the bottom. Both stops of the gradient have full
  // blue, so the value holds wherever in the gradient the row falls.
  EXPECT_EQ(drawn.At(100, 199).b, 255) << "the gradient, at the top";
}

}  // namespace
