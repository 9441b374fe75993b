#pragma once

#include <functional>
#include <vector>

namespace AssetGen {

// Shapes are signed distance functions over pixel coordinates (y grows downwards): negative inside,
// positive outside, in pixels. Distances near the edge need to be accurate only to about a pixel,
// since they are used for anti-aliased coverage and for nothing else.
using Shape = std::function<float(float x, float y)>;

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

namespace Sdf {

Shape Circle(Point centre, float radius);
// An axis-aligned ellipse; approximate away from the edge, exact enough at it.
Shape Ellipse(Point centre, float radiusX, float radiusY);
Shape RoundedBox(Point centre, float halfWidth, float halfHeight, float cornerRadius);
// A stroke between two points with round ends.
Shape Capsule(Point from, Point to, float halfWidth);
Shape Ring(Point centre, float radius, float halfWidth);
// Part of a ring with round ends. Angles are in degrees, clockwise from twelve o'clock.
Shape Arc(Point centre, float radius, float halfWidth, float startDegrees, float sweepDegrees);
Shape Polygon(std::vector<Point> points);
Shape Star(Point centre, float outerRadius, float innerRadius, int points, float rotationDegrees);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape SmoothUnion(Shape a, Shape b, float smoothing);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
// Moves the edge outwards by the amount (inwards when negative); rounds the corners of a polygon.
Shape Grow(Shape shape, float amount);
Shape Translate(Shape shape, float dx, float dy);

}  // namespace Sdf

}  // namespace AssetGen
