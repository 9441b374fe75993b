#pragma once

#include <cstdint>

namespace Engine {

// A part of a picture, in its pixels: from (left, top) to (right, bottom), fractions allowed.
struct SourceRegion {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Scales a region of an RGBA picture (rows of width * 4 bytes) to width x height pixels written at
// `target`, rows `targetStride` bytes apart. Shrinking, each pixel is the mean of the area it
// covers; growing, a linear blend of the two nearest. Colours are weighted by alpha, so transparent
// pixels do not darken the edges of what they surround. Outside the picture its edge repeats.
void Resample(const std::uint8_t* source, int sourceWidth, int sourceHeight, SourceRegion region, std::uint8_t* target,
              int width, int height, int targetStride);

}  // namespace Engine
