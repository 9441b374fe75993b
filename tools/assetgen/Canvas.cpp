/*
 * Holds a picture as premultiplied floating-point colour and composes it layer by layer. Flat
 * colours, gradients, shapes and shadows all end in Over, which blends one pixel onto what is
 * already there, so the order of the calls is the stacking order. Encode leaves the canvas
 * unchanged and returns straight, non-premultiplied RGBA bytes, row by row.
 */
#include "Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace AssetGen {

namespace {

// Rounds to the nearest step, so 0.5 gives 128; clamping first keeps the result within a byte.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Each side is widened before the multiplication, so that the pixel count is not computed in int.
Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
  assert(width > 0 && height > 0 && "A canvas needs a size");
}

// Standard "over" blending: the new colour is weighted by its alpha and the old pixel by what
// remains. White at coverage 0.5 over opaque black gives 0.5 in each colour channel and an alpha
// of 0.5 + 0.5 = 1.
void Canvas::Over(int x, int y, Color color, float coverage) {
  const float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  Premultiplied& pixel = _pixels[Index(x, y)];
  const float keep = 1.0f - alpha;
  pixel.r = color.r * alpha + pixel.r * keep;
  pixel.g = color.g * alpha + pixel.g * keep;
  pixel.b = color.b * alpha + pixel.b * keep;
  pixel.a = alpha + pixel.a * keep;
}

void Canvas::Paint(const Mask& coverage, Color color) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) Over(x, y, color, coverage.At(x, y));
  }
}

void Canvas::Paint(const Mask& coverage, const Gradient& gradient) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const float c = coverage.At(x, y);
      // Gradients are sampled at the pixel's centre, hence the added half, and only where
      // something will be painted.
      if (c > 0.0f) Over(x, y, gradient(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), c);
    }
  }
}

void Canvas::Paint(const Shape& shape, Color color) { Paint(Mask::FromShape(_width, _height, shape), color); }

// The shadow also fills the area under the shape itself, so it has to be painted before the shape.
void Canvas::Shadow(const Mask& coverage, int dx, int dy, float sigma, float opacity) {
  Paint(coverage.Shifted(dx, dy).Blurred(sigma), Palette::SHADOW.WithAlpha(opacity));
}

Color Canvas::At(int x, int y) const {
  const Premultiplied& pixel = _pixels[Index(x, y)];
  // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
  // division by zero.
  if (pixel.a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {pixel.r / pixel.a, pixel.g / pixel.a, pixel.b / pixel.a, pixel.a};
}

// Straight RGBA keeps a colour even where alpha is 0, and texture filtering mixes that colour in
// at the edges. Left black, it would put a dark fringe around shapes, so painted colours are first
// spread outwards.
std::vector<std::uint8_t> Canvas::Encode() const {
  const std::size_t count = _pixels.size();
  std::vector<Color> straight(count);
  std::vector<bool> known(count);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const std::size_t i = Index(x, y);
      straight[i] = At(x, y);
      // Judged by the stored byte: an alpha below about 0.002 rounds to 0, so such a pixel takes
      // its colour from its neighbours.
      known[i] = ToByte(straight[i].a) > 0;
    }
  }
  // Grow the colours of painted pixels into their transparent surroundings, a ring at a time.
  for (int pass = 0; pass < 8; ++pass) {
    // Each pass reads the old state and writes to copies. Written in place, a colour could run
    // across the whole row in a single pass; this way it advances one pixel, 8 in all.
    std::vector<bool> next = known;
    std::vector<Color> grown = straight;
    for (int y = 0; y < _height; ++y) {
      for (int x = 0; x < _width; ++x) {
        const std::size_t i = Index(x, y);
        if (known[i]) continue;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        int n = 0;
        for (int oy = -1; oy <= 1; ++oy) {
          for (int ox = -1; ox <= 1; ++ox) {
            const int nx = x + ox;
            const int ny = y + oy;
            if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
            const std::size_t j = Index(nx, ny);
            if (!known[j]) continue;
            r += straight[j].r;
            g += straight[j].g;
            b += straight[j].b;
            ++n;
          }
        }
        if (n == 0) continue;
        const float inverse = 1.0f / static_cast<float>(n);
        // Alpha stays 0, so the spread colour is invisible in itself.
        grown[i] = {r * inverse, g * inverse, b * inverse, 0.0f};
        next[i] = true;
      }
    }
    straight = std::move(grown);
    known = std::move(next);
  }
  std::vector<std::uint8_t> bytes(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i * 4 + 0] = ToByte(straight[i].r);
    bytes[i * 4 + 1] = ToByte(straight[i].g);
    bytes[i * 4 + 2] = ToByte(straight[i].b);
    bytes[i * 4 + 3] = ToByte(straight[i].a);
  }
  return bytes;
}

// y0 and y1 must differ, since their distance is the divisor. From 16 to 228, y = 122 gives the
// halfway colour; beyond either end the end colour holds. The values are captured by copy, so the
// gradient may outlive this call.
Gradient VerticalGradient(Color top, Color bottom, float y0, float y1) {
  return [=](float, float y) { return Color::Lerp(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The radius must be above zero; from that distance outwards the outer colour stays constant.
Gradient RadialGradient(Color inner, Color outer, Point centre, float radius) {
  return [=](float x, float y) {
    const float distance = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
    return Color::Lerp(inner, outer, std::clamp(distance / radius, 0.0f, 1.0f));
  };
}

}  // namespace AssetGen
