#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/backends/sdl/Resample.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

struct Case {
  std::string name;
  Pixels source;
  int sourceWidth, sourceHeight;
  Engine::SourceRegion region;
  int width, height;
  Pixels expected;
};

// Opaque pixels whose red is given, green and blue 0.
Pixels Reds(std::initializer_list<int> reds) {
  Pixels pixels;
  for (const int red : reds) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(red), 0, 0, 255});
  return pixels;
}

// Worked out by hand: each target pixel is the alpha-weighted mean of what it covers when
// shrinking, or a blend of its two nearest source pixels when growing.
TEST(Resample, ShrinksByAreaGrowsByBlendAndWeighsColoursByAlpha) {
  const Case cases[] = {
      {"halves by 2x2 means", Reds({0, 100, 40, 60, 200, 20, 80, 100}), 4, 2, {0, 0, 4, 2}, 2, 1, Reds({80, 70})},
      // Three pixels into two: the middle one is split between them.
      {"shrinks by parts of pixels", Reds({0, 90, 180}), 3, 1, {0, 0, 3, 1}, 2, 1, Reds({30, 150})},
      // Red beside transparent black: a red half as opaque, not a dark red.
      {"transparent does not darken", {255, 0, 0, 255, 0, 0, 0, 0}, 2, 1, {0, 0, 2, 1}, 1, 1, {255, 0, 0, 128}},
      {"all transparent, black", {10, 20, 30, 0, 40, 50, 60, 0}, 2, 1, {0, 0, 2, 1}, 1, 1, {0, 0, 0, 0}},
      // Centres at 0.25, 0.75, 1.25 and 1.75 of the source's pixels; the edges repeat.
      {"doubling blends neighbours", Reds({0, 100}), 2, 1, {0, 0, 2, 1}, 4, 1, Reds({0, 25, 75, 100})},
      {"a region, its own pixels", Reds({0, 100, 200, 50}), 4, 1, {1, 0, 3, 1}, 1, 1, Reds({150})},
      {"same size is a copy", {1, 2, 3, 4, 5, 6, 7, 255}, 2, 1, {0, 0, 2, 1}, 2, 1, {1, 2, 3, 4, 5, 6, 7, 255}},
  };
  for (const Case& c : cases) {
    Pixels target(static_cast<std::size_t>(c.width * c.height * 4), 7);
    Engine::Resample(c.source.data(), c.sourceWidth, c.sourceHeight, c.region, target.data(), c.width, c.height,
                     c.width * 4);
    EXPECT_EQ(target, c.expected) << c.name;
  }
}

TEST(Resample, WritesIntoALargerPictureAtItsStrideAndLeavesTheRest) {
  const Pixels source(2 * 2 * 4, 200);
  Pixels target(3 * 2 * 4, 9);
  // A 2x1 piece at the top left of a 3x2 picture.
  Engine::Resample(source.data(), 2, 2, {0, 0, 2, 2}, target.data(), 2, 1, 3 * 4);
  for (std::size_t i = 0; i < target.size(); ++i) EXPECT_EQ(target[i], i < 8 ? 200 : 9) << "byte " << i;
}

}  // namespace
