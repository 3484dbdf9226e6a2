/*
 * Turns a row of points into a strip of triangles, with two vertices for each point, one on either
 * side of the line. Submit hands the component's fields to AddStroke, which asks MitreAt how far
 * to push each pair out, so that neighbouring quads share their corner vertices. LocalBounds
 * relies on the same mitre limit as MitreAt, so the two must change together.
 */
#include "engine/render/polyline.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace Engine {
namespace {

// In half thicknesses: a sharper corner is blunted.
constexpr float kLongestMitre = 4;

/// To the left of the way from one point to the other; zero when they are the same.
Vec2 NormalOf(Vec2 from, Vec2 to) {
  return from == to ? Vec2() : glm::normalize(Vec2(from.y - to.y, to.x - from.x));
}

/// From a point to the left edge of a line of half thickness 1.
Vec2 MitreAt(Vec2 before, Vec2 point, Vec2 after) {
  const Vec2 in = NormalOf(before, point);
  const Vec2 out = NormalOf(point, after);
  constexpr float kLeast = 2 / (kLongestMitre * kLongestMitre);
  // The sum of the normals over 1 + dot is sqrt(2 / (1 + dot)) long: 1 on a straight line, 1.41 at
  // a right angle. At a length of 4 the divisor is 2 / 16, and holding it there makes sharper
  // corners shrink instead of growing without end. At an open end one normal is zero, which leaves
  // the other as it is.
  return (in + out) / std::max(1 + glm::dot(in, out), kLeast);
}

}  // namespace

void Polyline::Describe(Fields<Polyline>& fields) {
  fields.Include<Renderer>();
  fields.Add("points", &Polyline::points);
  fields.Add("closed", &Polyline::closed);
  fields.Add("thickness", &Polyline::thickness);
  fields.Add("color", &Polyline::color);
}
ENGINE_REGISTER_TYPE(Polyline);

Bounds Polyline::LocalBounds() const {
  if (points.empty()) return {};
  const Vec3 reach(Vec2(thickness * kLongestMitre), 0);
  Bounds bounds{points.front(), points.front()};
  for (const Vec3& point : points) bounds.Encapsulate(Bounds::Around(point, reach));
  return bounds;
}

void Polyline::Submit(DrawList& list) {
  Draw draw = NewDraw();
  draw.tint = color;
  AddStroke(list, points, closed, thickness, draw);
}

void AddStroke(DrawList& list, std::span<const Vec3> points, bool closed, float thickness,
               Draw draw) {
  const auto count = static_cast<VertexIndex>(points.size());
  if (count < 2) return;

  std::vector<Vertex> vertices;
  std::vector<VertexIndex> triangles;
  for (VertexIndex i = 0; i < count; ++i) {
    // Adding count first keeps the index from falling below zero at the first point. An end of an
    // open line is its own neighbour, so NormalOf gives zero on that side.
    const VertexIndex before = i > 0 || closed ? (i + count - 1) % count : i;
    const VertexIndex after = i + 1 < count || closed ? (i + 1) % count : i;
    const Vec3 side(MitreAt(points[before], points[i], points[after]) * thickness / 2.0F, 0);
    vertices.push_back({points[i] + side, {}});
    vertices.push_back({points[i] - side, {}});
    if (after == i) continue;
    const VertexIndex here = 2 * i;
    const VertexIndex next = 2 * after;
    // Even vertices lie on the left, odd ones on the right. From point 0 to point 1 this gives 0,
    // 1, 3 and 0, 3, 2.
    triangles.insert(triangles.end(), {here, here + 1, next + 1, here, next + 1, next});
  }
  draw.vertices = vertices;
  draw.triangles = triangles;
  draw.texture = Texture::White().get();
  list.Add(draw);
}

}  // namespace Engine
