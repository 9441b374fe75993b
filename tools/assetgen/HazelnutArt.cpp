#include "HazelnutArt.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace AssetGen {

namespace {

constexpr Point BODY_CENTRE{128.0f, 146.0f};
constexpr float BODY_RADIUS = 86.0f;

// Everything above a gently wavy line: the cap's lower edge.
Shape AboveWave(float y, float amplitude, float wavelength) {
  return [=](float px, float py) { return py - (y + amplitude * std::sin(px / wavelength * 6.2831853f)); };
}

// A small fixed scatter of specks, the same on every run.
std::vector<Point> Specks(int count, Point centre, float radiusX, float radiusY) {
  std::vector<Point> points;
  std::uint32_t state = 12345u;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  while (static_cast<int>(points.size()) < count) {
    const float x = next() * 2.0f - 1.0f;
    const float y = next() * 2.0f - 1.0f;
    if (x * x + y * y > 1.0f) continue;
    points.push_back({centre.x + x * radiusX, centre.y + y * radiusY});
  }
  return points;
}

}  // namespace

void HazelnutArt::Generate(AssetWriter& writer) {
  Canvas canvas(SIZE, SIZE);
  const Shape body = Sdf::SmoothUnion(Sdf::Circle(BODY_CENTRE, BODY_RADIUS),
                                      Sdf::Circle({BODY_CENTRE.x, BODY_CENTRE.y + 82.0f}, 16.0f), 34.0f);
  const Mask bodyMask = Mask::FromShape(SIZE, SIZE, body);
  canvas.Shadow(bodyMask, 0, 7, 6.0f, 0.35f);
  canvas.Paint(bodyMask, RadialGradient(Palette::HAZELNUT_LIGHT, Palette::HAZELNUT_DARK,
                                        {BODY_CENTRE.x - 30.0f, BODY_CENTRE.y - 10.0f}, 130.0f));

  // Shell ribs running from the cap down to the tip.
  const Shape ribs =
      Sdf::Intersect(Sdf::Union(Sdf::Ring({BODY_CENTRE.x - 150.0f, BODY_CENTRE.y - 10.0f}, 185.0f, 2.0f),
                                Sdf::Ring({BODY_CENTRE.x + 150.0f, BODY_CENTRE.y - 10.0f}, 185.0f, 2.0f)),
                     Sdf::Intersect(Sdf::Grow(body, -12.0f), [](float, float y) { return y - 196.0f; }));
  canvas.Paint(Mask::FromShape(SIZE, SIZE, ribs).Blurred(0.8f), Palette::HAZELNUT_DARK.WithAlpha(0.4f));

  // Gloss on the upper left of the shell.
  canvas.Paint(Mask::FromShape(SIZE, SIZE, Sdf::Ellipse({92.0f, 150.0f}, 16.0f, 30.0f)).Blurred(3.0f),
               Palette::WHITE.WithAlpha(0.35f));

  // The cap covers the top of the nut, a little wider than the shell, with a wavy rim.
  const Shape cap = Sdf::Intersect(Sdf::Circle({BODY_CENTRE.x, BODY_CENTRE.y + 2.0f}, BODY_RADIUS + 5.0f),
                                   AboveWave(106.0f, 4.5f, 34.0f));
  const Mask capMask = Mask::FromShape(SIZE, SIZE, cap);
  canvas.Shadow(capMask, 0, 4, 3.0f, 0.3f);
  canvas.Paint(capMask, VerticalGradient(Palette::HAZELNUT_CAP, Palette::HAZELNUT_CAP_DARK, 56.0f, 112.0f));
  std::vector<Shape> specks;
  for (Point p : Specks(26, {128.0f, 82.0f}, 62.0f, 18.0f)) specks.push_back(Sdf::Circle(p, 2.6f));
  canvas.Paint(Sdf::Intersect(Sdf::Union(std::move(specks)), Sdf::Grow(cap, -3.0f)),
               Palette::HAZELNUT_CAP_DARK.Scaled(0.85f));

  // A short stalk on top.
  canvas.Paint(Sdf::Capsule({128.0f, 62.0f}, {136.0f, 40.0f}, 6.0f), Palette::HAZELNUT_DARK);
  writer.Image("Images/hazelnut", canvas);
}

}  // namespace AssetGen
