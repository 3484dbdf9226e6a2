#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace Quarn::Content {

/// Draws an SVG file as an image, for the worker alone: the drawing cannot be stopped once it has
/// begun, so it runs only in a child of the publisher, within the child's limits.
///
/// The file is first read whole by an XML parser. One that is not well formed is refused as not an
/// SVG file, naming the line. So is every element and attribute that the drawing would pass over
/// without a word (`<use>`, `<text>`, `<image>`, `<filter>`, a nested `<svg>` ...), naming it and
/// its line, so that the game shows what an SVG editor shows. What is drawn:
///
/// - the elements `svg` (as the root alone), `g`, `defs`, `title`, `desc`, `style`, `path`,
///   `rect`, `circle`, `ellipse`, `line`, `polyline`, `polygon`, `linearGradient`,
///   `radialGradient` and `stop`;
/// - on each, `id`, `class`, `style`, `transform` and the presentation attributes of fill, stroke,
///   opacity and display, and the geometry of its own kind (`d`, `x`, `cx`, `points` ...);
/// - a gradient, where a shape names it after it is defined.
///
/// The image is `density` times the size that the root states, its width and height or else its
/// view box's, within `Engine::Image`'s limits. All refusals are content errors.
Engine::Image DrawSvg(std::string_view svg, int density);

/// The worker's job "draw-svg": the SVG file on its standard input drawn at the density of its
/// one argument, as a PNG file on its standard output.
int DrawSvgJob(std::span<const std::string> arguments);

}  // namespace Quarn::Content
