/*
 * Turns distance functions into per-pixel coverage, then softens or moves it. FromShape samples
 * its shape once per pixel; Blurred and Shifted leave their source untouched and return a new mask
 * of the same size. Reads outside the grid give 0 while writes there assert, which lets Shifted
 * read past the edges without checks of its own.
 */
#include "Mask.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace AssetGen {

namespace {

// One running-sum box pass along rows (stride 1) or columns (stride = width).
void BoxPass(std::vector<float>& values, int count, int lines, int step, int lineStep, int radius) {
  std::vector<float> line(static_cast<std::size_t>(count));
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  for (int l = 0; l < lines; ++l) {
    const int base = l * lineStep;
    for (int i = 0; i < count; ++i)
      line[static_cast<std::size_t>(i)] =
          values[static_cast<std::size_t>(base) + static_cast<std::size_t>(i) * static_cast<std::size_t>(step)];
    // Samples beyond the line count as 0, so blurred coverage fades towards the mask's borders.
    const auto sample = [&](int i) { return i < 0 || i >= count ? 0.0f : line[static_cast<std::size_t>(i)]; };
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) sum += sample(i);
    for (int i = 0; i < count; ++i) {
      values[static_cast<std::size_t>(base) + static_cast<std::size_t>(i) * static_cast<std::size_t>(step)] =
          sum * scale;
      // Slides the window by one: with radius 2, going from i = 4 to 5 adds sample 7 and drops
      // sample 2. Reading from the copy in line matters, since sample 2 is already overwritten in
      // values.
      sum += sample(i + radius + 1) - sample(i - radius);
    }
  }
}

}  // namespace

Mask::Mask(int width, int height)
    : _width(width),
      _height(height),
      _values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {
  assert(width > 0 && height > 0 && "A mask needs a size");
}

Mask Mask::FromShape(int width, int height, const Shape& shape) {
  Mask mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float distance = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The edge ramp is one pixel wide: distance -0.5 gives 1, 0.2 gives 0.3, and 0.5 gives 0.
      mask.Set(x, y, std::clamp(0.5f - distance, 0.0f, 1.0f));
    }
  }
  return mask;
}

float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0.0f;
  return _values[Index(x, y)];
}

void Mask::Set(int x, int y, float value) {
  assert(x >= 0 && y >= 0 && x < _width && y < _height && "Mask pixel outside the mask");
  _values[Index(x, y)] = value;
}

Mask Mask::Blurred(float sigma) const {
  Mask result = *this;
  // Any positive sigma blurs with a radius of at least 1; sigma 5 gives (10.05 - 1) / 2 = 4.52,
  // rounded to 5.
  if (sigma <= 0.0f) return result;
  // Three box passes of this width have the variance of the requested Gaussian.
  const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(result._values, _width, _height, 1, _width, radius);
    BoxPass(result._values, _height, _width, _width, 1, radius);
  }
  return result;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask result(_width, _height);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) result.Set(x, y, At(x - dx, y - dy));
  }
  return result;
}

}  // namespace AssetGen
