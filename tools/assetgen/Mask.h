#pragma once

#include <cstddef>
#include <vector>

#include "Sdf.h"

namespace AssetGen {

// A grid of coverage values from 0 to 1, one per pixel: what a shape covers of each pixel.
class Mask {
 public:
  Mask(int width, int height);

  // Coverage from the distance at each pixel centre: exact for straight edges, smooth elsewhere.
  static Mask FromShape(int width, int height, const Shape& shape);

  int width() const { return _width; }
  int height() const { return _height; }
  float At(int x, int y) const;
  void Set(int x, int y, float value);

  // Three box passes per axis, close to a Gaussian of standard deviation `sigma` pixels.
  Mask Blurred(float sigma) const;
  // Shifted by whole pixels; coverage shifted in from outside is 0.
  Mask Shifted(int dx, int dy) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
  }
  int _width = 0;
  int _height = 0;
  std::vector<float> _values;
};

}  // namespace AssetGen
