/*
 * Provides small value types for 2D positions, colours and rectangles, and the affine maps that
 * place them. Affine::TRS builds a map from position, rotation and scale, operator* chains maps,
 * and Inverse leads back. The == operators compare floats exactly; Mathf::Approximately is the one
 * with a tolerance.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Engine {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // The z becomes 0, so a Vector3 that goes through xy() and back loses its depth.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: as in engines, 2D widens implicitly

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
};

struct Vector2Int {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr bool operator==(const Color&) const = default;
  // Multiplies alpha as well, so White() leaves a colour unchanged. Nothing is clamped to 1.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
};

// An axis-aligned rectangle given by its lower left corner and its size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the border between two adjoining rectangles is
  // in both. A negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
// Holds the result between the ends: Lerp(2, 6, 1.5) gives 6, where LerpUnclamped gives 8.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude but never drops below 1e-6, which lets values
  // near zero match. Around 1000 it is about 0.001.
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Rounds halfway values to the even neighbour, as game engines' RoundToInt does.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace Mathf

// A 2D affine map with a separate depth axis: enough for a 2D game whose objects rotate about z.
struct Affine {
  // (a, b) is where the x axis lands and (c, d) where the y axis lands; (tx, ty) is added last.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float sz = 1, tz = 0;

  // Scales, then rotates, then moves. With t (5, 0), 90 degrees and scale (2, 1), the point (1, 0)
  // goes to (2, 0), then (0, 2), then (5, 2), up to rounding.
  static Affine TRS(Vector3 t, float degreesZ, Vector3 s) {
    const float rad = degreesZ * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, s.z, t.z};
  }
  constexpr Vector3 Map(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  // Leaves out the translation, as an offset between two points does not change when both are
  // moved.
  constexpr Vector2 MapVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand map applies first: (p * q).Map(v) equals p.Map(q.Map(v)) up to rounding, so
  // swapping the operands changes the result.
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, sz * o.sz,         sz * o.tz + tz};
  }
  Affine Inverse() const {
    const float det = a * d - b * c;
    // A map flattened by a zero scale cannot be undone. The all-zero result sends every finite
    // point to the origin instead of dividing by zero.
    if (det == 0 || sz == 0) return {0, 0, 0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new offset is the old one sent through the inverted axes and negated. Scale 2 with tx 6
    // takes 2 to 10; the inverse has scale 0.5 and offset -3, taking 10 back to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), 1 / sz, -tz / sz};
  }
};

}  // namespace Engine
