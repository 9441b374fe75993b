/*
 * Builds the pictograms as distance functions, negative inside the shape, and paints nothing
 * itself. Each one is composed from Sdf primitives around (0, 0) and passed through Place, which
 * turns design units into pixels. In the designs y grows downwards, and arcs take a start angle,
 * clockwise from twelve o'clock, and a sweep.
 */
#include "Glyphs.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace AssetGen::Glyphs {

namespace {

constexpr float STROKE = 7.0f;  // half the stroke width, in design units

// Places a shape designed around (0, 0) in 100 units at `centre`, `size` pixels wide.
Shape Place(Shape design, Point centre, float size) {
  // At size 200 this is 2, so a pixel 14 right of the centre samples the design at 7, and a
  // distance of 3 comes back as 6. Without that last multiplication, distances would not be in
  // pixels and edges would soften differently at each size. The size must not be zero.
  const float k = size / 100.0f;
  return [design = std::move(design), centre, k](float x, float y) {
    return design((x - centre.x) / k, (y - centre.y) / k) * k;
  };
}

}  // namespace

// The drawing ends at x 6, leaving the right of the box free. SoundWaves and MuteCross draw there,
// so they fit beside it when given the same centre and size.
Shape Speaker(Point centre, float size) {
  const Shape body = Sdf::RoundedBox({-24.0f, 0.0f}, 11.0f, 13.0f, 4.0f);
  const Shape cone = Sdf::Grow(Sdf::Polygon({{-18.0f, -10.0f}, {2.0f, -27.0f}, {2.0f, 27.0f}, {-18.0f, 10.0f}}), 4.0f);
  return Place(Sdf::Union(body, cone), centre, size);
}

Shape SoundWaves(Point centre, float size) {
  // Both arcs are centred on 90 degrees, three o'clock: 50 plus half of 80, and 45 plus half of
  // 90.
  return Place(
      Sdf::Union(Sdf::Arc({4.0f, 0.0f}, 19.0f, 5.5f, 50.0f, 80.0f), Sdf::Arc({4.0f, 0.0f}, 36.0f, 5.5f, 45.0f, 90.0f)),
      centre, size);
}

Shape MuteCross(Point centre, float size) {
  return Place(Sdf::Union(Sdf::Capsule({20.0f, -14.0f}, {44.0f, 14.0f}, 6.0f),
                          Sdf::Capsule({20.0f, 14.0f}, {44.0f, -14.0f}, 6.0f)),
               centre, size);
}

namespace {

// Left in design units so that MusicNotesOff can cut its gap before scaling. The second note is
// the first moved by (38, -7), and the beam's ends match the outer edges of the stems, -10.5 and
// 35.5.
Shape Notes() {
  return Sdf::Union({Sdf::Ellipse({-17.0f, 24.0f}, 12.0f, 9.0f), Sdf::Ellipse({21.0f, 17.0f}, 12.0f, 9.0f),
                     Sdf::Capsule({-6.5f, 23.0f}, {-6.5f, -22.0f}, 4.0f),
                     Sdf::Capsule({31.5f, 16.0f}, {31.5f, -29.0f}, 4.0f),
                     Sdf::Polygon({{-10.5f, -20.0f}, {35.5f, -29.0f}, {35.5f, -42.0f}, {-10.5f, -33.0f}})});
}

}  // namespace

Shape MusicNotes(Point centre, float size) { return Place(Notes(), centre, size); }

Shape MusicNotesOff(Point centre, float size) {
  // Grown by 6, the slash clears 11 units on either side of its line and then fills 5 of them
  // again.
  const Shape slash = Sdf::Capsule({-38.0f, -38.0f}, {40.0f, 40.0f}, 5.0f);
  // A gap on either side of the stroke keeps it readable where it crosses the notes.
  return Place(Sdf::Union(Sdf::Subtract(Notes(), Sdf::Grow(slash, 6.0f)), slash), centre, size);
}

Shape ForwardArrow(Point centre, float size) {
  return Place(Sdf::Union({Sdf::Capsule({-32.0f, 0.0f}, {28.0f, 0.0f}, STROKE),
                           Sdf::Capsule({30.0f, 0.0f}, {6.0f, -24.0f}, STROKE),
                           Sdf::Capsule({30.0f, 0.0f}, {6.0f, 24.0f}, STROKE)}),
               centre, size);
}

Shape RetryArrow(Point centre, float size) {
  constexpr float radius = 30.0f;
  constexpr float endDegrees = 310.0f;
  const float a = endDegrees * std::numbers::pi_v<float> / 180.0f;
  // The arc runs clockwise and ends near twelve o'clock in an arrowhead that points onwards.
  const Point end{radius * std::sin(a), -radius * std::cos(a)};
  // The direction of clockwise travel at the arc's end; the normal below points away from the
  // centre.
  const Point tangent{std::cos(a), std::sin(a)};
  const Point normal{std::sin(a), -std::cos(a)};
  const Point tip{end.x + tangent.x * 24.0f, end.y + tangent.y * 24.0f};
  // The base corners lie 16 to either side, wider than the stroke's 7, and 4 back so that the head
  // overlaps the arc.
  const Point outer{end.x + normal.x * 16.0f - tangent.x * 4.0f, end.y + normal.y * 16.0f - tangent.y * 4.0f};
  const Point inner{end.x - normal.x * 16.0f - tangent.x * 4.0f, end.y - normal.y * 16.0f - tangent.y * 4.0f};
  const Shape head = Sdf::Grow(Sdf::Polygon({tip, outer, inner}), 2.5f);
  // The head was worked out around (0, 0), so it moves down by 2 with the arc's centre. The sweep
  // is the end angle less the start of 20.
  return Place(
      Sdf::Union(Sdf::Arc({0.0f, 2.0f}, radius, STROKE, 20.0f, endDegrees - 20.0f), Sdf::Translate(head, 0.0f, 2.0f)),
      centre, size);
}

Shape Video(Point centre, float size) {
  const Shape screen = Sdf::RoundedBox({0.0f, 0.0f}, 42.0f, 31.0f, 11.0f);
  const Shape triangle = Sdf::Grow(Sdf::Polygon({{-8.0f, -13.0f}, {15.0f, 0.0f}, {-8.0f, 13.0f}}), 3.0f);
  // The triangle is a hole that shows whatever lies behind the icon.
  return Place(Sdf::Subtract(screen, triangle), centre, size);
}

Shape Star(Point centre, float size) {
  return Place(Sdf::Grow(Sdf::Star({0.0f, 3.0f}, 40.0f, 17.0f, 5, 0.0f), 4.0f), centre, size);
}

Shape Grid(Point centre, float size) {
  return Place(
      Sdf::Union(
          {Sdf::RoundedBox({-17.0f, -17.0f}, 13.0f, 13.0f, 5.0f), Sdf::RoundedBox({17.0f, -17.0f}, 13.0f, 13.0f, 5.0f),
           Sdf::RoundedBox({-17.0f, 17.0f}, 13.0f, 13.0f, 5.0f), Sdf::RoundedBox({17.0f, 17.0f}, 13.0f, 13.0f, 5.0f)}),
      centre, size);
}

Shape Cross(Point centre, float size) {
  return Place(Sdf::Union(Sdf::Capsule({-22.0f, -22.0f}, {22.0f, 22.0f}, STROKE),
                          Sdf::Capsule({-22.0f, 22.0f}, {22.0f, -22.0f}, STROKE)),
               centre, size);
}

Shape Lock(Point centre, float size) {
  const Shape body = Sdf::RoundedBox({0.0f, 14.0f}, 30.0f, 24.0f, 7.0f);
  // The arc goes from nine o'clock over the top to three. The legs run down to y 0, past the
  // body's top edge at -10, so no gap opens between them.
  const Shape shackle = Sdf::Union({Sdf::Arc({0.0f, -12.0f}, 18.0f, 6.5f, 270.0f, 180.0f),
                                    Sdf::Capsule({-18.0f, -12.0f}, {-18.0f, 0.0f}, 6.5f),
                                    Sdf::Capsule({18.0f, -12.0f}, {18.0f, 0.0f}, 6.5f)});
  const Shape keyhole = Sdf::Union(Sdf::Circle({0.0f, 10.0f}, 6.5f), Sdf::Capsule({0.0f, 10.0f}, {0.0f, 22.0f}, 3.5f));
  // The keyhole is cut last, from the joined body and shackle.
  return Place(Sdf::Subtract(Sdf::Union(body, shackle), keyhole), centre, size);
}

Shape Clock(Point centre, float size) {
  // The upright hand ends at 26.5 with its round cap, just short of the ring's inner edge at 29.
  return Place(Sdf::Union({Sdf::Ring({0.0f, 0.0f}, 36.0f, STROKE), Sdf::Capsule({0.0f, 0.0f}, {0.0f, -21.0f}, 5.5f),
                           Sdf::Capsule({0.0f, 0.0f}, {15.0f, 9.0f}, 5.5f)}),
               centre, size);
}

// The two strokes share the point (-8, 20), where their round ends form the joint.
Shape Check(Point centre, float size) {
  return Place(Sdf::Union(Sdf::Capsule({-26.0f, 2.0f}, {-8.0f, 20.0f}, STROKE),
                          Sdf::Capsule({-8.0f, 20.0f}, {28.0f, -18.0f}, STROKE)),
               centre, size);
}

}  // namespace AssetGen::Glyphs
