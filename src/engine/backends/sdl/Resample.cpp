#include "engine/backends/sdl/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

namespace {

struct Tap {
  int index;
  float weight;
};

// For each of `count` target pixels along one axis, the source pixels it takes and their weights
// (summing to 1), with the source span [from, to) spread over the targets.
struct Taps {
  std::vector<int> first;  // count + 1 offsets into `taps`
  std::vector<Tap> taps;
};

Taps AxisTaps(float from, float to, int count, int sourceSize) {
  Taps axis;
  axis.first.reserve(static_cast<std::size_t>(count) + 1);
  const float step = (to - from) / static_cast<float>(count);
  const auto clamp = [sourceSize](int index) { return std::clamp(index, 0, sourceSize - 1); };
  for (int i = 0; i < count; ++i) {
    axis.first.push_back(static_cast<int>(axis.taps.size()));
    if (step >= 1) {
      // The share of each source pixel in the span this target pixel covers.
      const float start = from + static_cast<float>(i) * step, end = start + step;
      for (int index = static_cast<int>(std::floor(start)); static_cast<float>(index) < end; ++index) {
        const float covered = std::min(end, static_cast<float>(index + 1)) - std::max(start, static_cast<float>(index));
        if (covered > 0) axis.taps.push_back({clamp(index), covered / step});
      }
    } else {
      // Between the centres of the two source pixels nearest this target pixel's centre.
      const float centre = from + (static_cast<float>(i) + 0.5f) * step - 0.5f;
      const float below = std::floor(centre);
      const float share = centre - below;
      const int index = static_cast<int>(below);
      axis.taps.push_back({clamp(index), 1 - share});
      axis.taps.push_back({clamp(index + 1), share});
    }
  }
  axis.first.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

// Room for the rows shrunk across, kept by each thread between pictures: fresh memory of that size
// comes from the kernel zeroed a page at a time, which cost as much as the scaling itself for the
// copies of a first frame. Larger needs get room of their own, given back at once.
constexpr std::size_t KEPT_FLOATS = std::size_t{64} << 10;

float* AcrossRoom(std::size_t floats, std::unique_ptr<float[]>& own) {
  thread_local std::unique_ptr<float[]> kept;
  if (floats > KEPT_FLOATS) {
    own = std::make_unique_for_overwrite<float[]>(floats);
    return own.get();
  }
  if (!kept) kept = std::make_unique_for_overwrite<float[]>(KEPT_FLOATS);
  return kept.get();
}

}  // namespace

void Resample(const std::uint8_t* source, int sourceWidth, int sourceHeight, SourceRegion region, std::uint8_t* target,
              int width, int height, int targetStride) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return;
  const Taps columns = AxisTaps(region.left, region.right, width, sourceWidth);
  const Taps rows = AxisTaps(region.top, region.bottom, height, sourceHeight);
  int firstRow = sourceHeight, lastRow = -1;
  for (const Tap& tap : rows.taps) {
    firstRow = std::min(firstRow, tap.index);
    lastRow = std::max(lastRow, tap.index);
  }

  // Across first: each source row the target rows take, shrunk to the target's width, with its
  // colours multiplied by alpha (0 to 1) and alpha kept 0 to 255.
  const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
  // Every value is written before it is read.
  std::unique_ptr<float[]> own;
  float* const across = AcrossRoom(static_cast<std::size_t>(lastRow - firstRow + 1) * rowFloats, own);
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::uint8_t* line = source + static_cast<std::size_t>(row) * static_cast<std::size_t>(sourceWidth) * 4;
    float* out = across + static_cast<std::size_t>(row - firstRow) * rowFloats;
    for (int x = 0; x < width; ++x) {
      float red = 0, green = 0, blue = 0, alpha = 0;
      for (int t = columns.first[static_cast<std::size_t>(x)]; t < columns.first[static_cast<std::size_t>(x) + 1];
           ++t) {
        const Tap& tap = columns.taps[static_cast<std::size_t>(t)];
        const std::uint8_t* pixel = line + static_cast<std::size_t>(tap.index) * 4;
        const float weighted = tap.weight * pixel[3];
        red += weighted * pixel[0];
        green += weighted * pixel[1];
        blue += weighted * pixel[2];
        alpha += weighted;
      }
      out[0] = red / 255;
      out[1] = green / 255;
      out[2] = blue / 255;
      out[3] = alpha;
      out += 4;
    }
  }

  // Then down, and back to colours not multiplied by alpha.
  std::vector<float> sum(rowFloats);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int t = rows.first[static_cast<std::size_t>(y)]; t < rows.first[static_cast<std::size_t>(y) + 1]; ++t) {
      const Tap& tap = rows.taps[static_cast<std::size_t>(t)];
      const float* in = across + static_cast<std::size_t>(tap.index - firstRow) * rowFloats;
      for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += tap.weight * in[i];
    }
    std::uint8_t* out = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(targetStride);
    for (std::size_t i = 0; i < rowFloats; i += 4) {
      const float alpha = sum[i + 3];
      const float unweight = alpha > 0 ? 255 / alpha : 0;
      for (std::size_t channel = 0; channel < 3; ++channel)
        out[i + channel] = static_cast<std::uint8_t>(std::clamp(sum[i + channel] * unweight + 0.5f, 0.0f, 255.0f));
      out[i + 3] = static_cast<std::uint8_t>(std::clamp(alpha + 0.5f, 0.0f, 255.0f));
    }
  }
}

}  // namespace Engine
