/*
 * Builds drawable outlines as closures that return a signed distance for a pixel position.
 * Primitives capture their parameters by value, and combinators take ownership of the shapes
 * passed in, so a finished shape is self-contained and can outlive everything it was built from.
 * Evaluating it calls down through the nested closures, and no state is shared or changed between
 * calls.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace AssetGen::Sdf {

namespace {

constexpr float DEGREES = std::numbers::pi_v<float> / 180.0f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

Shape Circle(Point centre, float radius) {
  return [=](float x, float y) { return Length(x - centre.x, y - centre.y) - radius; };
}

Shape Ellipse(Point centre, float radiusX, float radiusY) {
  return [=](float x, float y) {
    const float px = (x - centre.x) / radiusX;
    const float py = (y - centre.y) / radiusY;
    // k0 is 1 on the edge. With radii 10 and 5, a point 12 to the right has k0 = 1.2 and k1 =
    // 0.12, giving 1.2 * 0.2 / 0.12 = 2 pixels outside.
    const float k0 = Length(px, py);
    // First-order correction by the gradient's length keeps the edge distance close to exact.
    const float k1 = Length(px / radiusX, py / radiusY);
    // At the exact centre k1 is 0, so the division below is avoided and the depth to the nearest
    // edge is returned.
    if (k1 <= 0.0f) return -std::min(radiusX, radiusY);
    return k0 * (k0 - 1.0f) / k1;
  };
}

Shape RoundedBox(Point centre, float halfWidth, float halfHeight, float cornerRadius) {
  return [=](float x, float y) {
    // Measures from the box shrunk by the corner radius; subtracting that radius at the end rounds
    // the corners. For half sizes 10 and corner radius 2, offset (10, 0) gives qx = 2 and qy = -8,
    // so 2 + 0 - 2 = 0, on the edge.
    const float qx = std::abs(x - centre.x) - halfWidth + cornerRadius;
    const float qy = std::abs(y - centre.y) - halfHeight + cornerRadius;
    const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - cornerRadius;
  };
}

Shape Capsule(Point from, Point to, float halfWidth) {
  return [=](float x, float y) {
    const float px = x - from.x;
    const float py = y - from.y;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float lengthSquared = dx * dx + dy * dy;
    // Clamping the projection to the segment makes the round ends; when both points coincide, t
    // stays 0 and the shape is a circle.
    const float t = lengthSquared > 0.0f ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(px - dx * t, py - dy * t) - halfWidth;
  };
}

Shape Ring(Point centre, float radius, float halfWidth) {
  return [=](float x, float y) { return std::abs(Length(x - centre.x, y - centre.y) - radius) - halfWidth; };
}

Shape Arc(Point centre, float radius, float halfWidth, float startDegrees, float sweepDegrees) {
  const auto endPoint = [=](float degrees) {
    return Point{centre.x + radius * std::sin(degrees * DEGREES), centre.y - radius * std::cos(degrees * DEGREES)};
  };
  const Point first = endPoint(startDegrees);
  const Point last = endPoint(startDegrees + sweepDegrees);
  return [=](float x, float y) {
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    // Swapping the atan2 arguments and negating dy puts zero at the top and makes angles grow
    // clockwise with y pointing down.
    float angle = std::atan2(dx, -dy) / DEGREES - startDegrees;
    // fmod keeps the sign of its input, hence the second one: start 300 and a pixel at 30 degrees
    // give -270, then 90. A sweep must therefore be given as a positive angle.
    angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
    if (angle <= sweepDegrees) return std::abs(Length(dx, dy) - radius) - halfWidth;
    // Outside the sweep the nearer end point decides, which draws the round ends.
    return std::min(Length(x - first.x, y - first.y), Length(x - last.x, y - last.y)) - halfWidth;
  };
}

// Needs at least one point, and neighbouring points, including last and first, must differ because
// each edge's squared length is a divisor. The corners may run in either direction.
Shape Polygon(std::vector<Point> points) {
  return [points = std::move(points)](float x, float y) {
    const std::size_t count = points.size();
    float distanceSquared = (x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y);
    float sign = 1.0f;
    for (std::size_t i = 0, j = count - 1; i < count; j = i, ++i) {
      const float ex = points[j].x - points[i].x;
      const float ey = points[j].y - points[i].y;
      const float wx = x - points[i].x;
      const float wy = y - points[i].y;
      const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      const float bx = wx - ex * t;
      const float by = wy - ey * t;
      distanceSquared = std::min(distanceSquared, bx * bx + by * by);
      // Winding test: flip the sign each time a horizontal ray from the point crosses an edge.
      const bool c1 = y >= points[i].y;
      // One end of the edge is compared with >= and the other with <, so a corner level with the
      // pixel is not counted twice and horizontal edges never flip the sign.
      const bool c2 = y < points[j].y;
      const bool c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(distanceSquared);
  };
}

Shape Star(Point centre, float outerRadius, float innerRadius, int points, float rotationDegrees) {
  std::vector<Point> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    // Outer and inner corners alternate in equal steps: 5 points make 10 corners, 36 degrees
    // apart, starting with an outer one. The count must be at least 1 for Polygon to have a
    // corner.
    const float angle = (rotationDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * DEGREES;
    corners.push_back({centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
  }
  return Polygon(std::move(corners));
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](float x, float y) {
    // With no shapes this large distance remains, so an empty union covers nothing.
    float distance = 1e9f;
    for (const Shape& shape : shapes) distance = std::min(distance, shape(x, y));
    return distance;
  };
}

Shape SmoothUnion(Shape a, Shape b, float smoothing) {
  return [a = std::move(a), b = std::move(b), smoothing](float x, float y) {
    const float da = a(x, y);
    const float db = b(x, y);
    // h is the weight of a. Once the distances differ by smoothing or more, this is a plain
    // minimum; where both are 2 and smoothing is 4, h is 0.5 and the result is 2 - 1 = 1, filling
    // the joint. Smoothing must not be 0.
    const float h = std::clamp(0.5f + 0.5f * (db - da) / smoothing, 0.0f, 1.0f);
    return db + (da - db) * h - smoothing * h * (1.0f - h);
  };
}

Shape Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape from, Shape cut) {
  // Negating the cut swaps its inside and outside, so the maximum keeps only what lies outside it.
  return [from = std::move(from), cut = std::move(cut)](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}

Shape Grow(Shape shape, float amount) {
  return [shape = std::move(shape), amount](float x, float y) { return shape(x, y) - amount; };
}

Shape Translate(Shape shape, float dx, float dy) {
  return [shape = std::move(shape), dx, dy](float x, float y) { return shape(x - dx, y - dy); };
}

}  // namespace AssetGen::Sdf
