#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Mask.h"
#include "Palette.h"
#include "Sdf.h"

namespace AssetGen {

using Gradient = std::function<Color(float x, float y)>;

// An RGBA picture that shapes are painted onto, back to front, with "over" compositing.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return _width; }
  int height() const { return _height; }

  void Paint(const Mask& coverage, Color color);
  void Paint(const Mask& coverage, const Gradient& gradient);
  void Paint(const Shape& shape, Color color);
  // A soft shadow of the shape, offset by whole pixels, painted before the shape itself.
  void Shadow(const Mask& coverage, int dx, int dy, float sigma, float opacity);

  // Straight (not premultiplied) colour of a pixel.
  Color At(int x, int y) const;

  // 8-bit straight RGBA, rows top to bottom. Fully transparent pixels take the colour of their
  // nearest painted neighbours, so that filtering the picture when it is scaled shows no dark fringe.
  std::vector<std::uint8_t> Encode() const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
  }
  struct Premultiplied {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
  };

  void Over(int x, int y, Color color, float coverage);

  int _width = 0;
  int _height = 0;
  std::vector<Premultiplied> _pixels;
};

// A vertical blend from `top` at y0 to `bottom` at y1, flat beyond.
Gradient VerticalGradient(Color top, Color bottom, float y0, float y1);
// A radial blend from `inner` at the centre to `outer` at `radius`, flat beyond.
Gradient RadialGradient(Color inner, Color outer, Point centre, float radius);

}  // namespace AssetGen
