#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/backends/sdl/TextureCache.h"
#include "support/Files.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"

namespace {

constexpr SDL_Color WHITE{255, 255, 255, 255};

// The nine number pictures, as a board shows them at one cell size.
class TextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pictures stay loaded after the run that loaded them.
    Engine::HeadlessBackend backend;
    Engine::Application app(backend, ::Test::RunConfig());
    for (int number = 1; number <= 9; ++number) {
      const auto* sprite = Engine::Resources::Load<Engine::Sprite>("Numbers/" + std::to_string(number));
      ASSERT_NE(sprite, nullptr);
      numbers.push_back(sprite->texture);
    }
  }

  // Asks for every number at the cell size in one frame; how many have their copy.
  int AskForAll() {
    int made = 0;
    for (const Engine::Texture* number : numbers)
      if (cache().GetExact(*number, CELL, CELL, WHITE).texture) ++made;
    cache().EndFrame();
    return made;
  }

  Engine::TextureCache& cache() { return canvas.renderer().textures(); }

  static constexpr int CELL = 100;
  Engine::SoftwareCanvas canvas{540, 960};
  std::vector<const Engine::Texture*> numbers;
};

TEST_F(TextureCacheTest, CopiesOfPicturesHiddenForMostOfALevelAreNotMadeAgain) {
  AskForAll();
  ASSERT_EQ(AskForAll(), 9);
  std::vector<SDL_Texture*> copies;
  for (const Engine::Texture* number : numbers) copies.push_back(cache().GetExact(*number, CELL, CELL, WHITE).texture);
  cache().EndFrame();

  // The squares are white for many seconds; then the next level shows numbers again.
  for (int frame = 0; frame < 20 * Engine::TextureCache::KEEP_FRAMES; ++frame) cache().EndFrame();
  for (std::size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(cache().GetExact(*numbers[i], CELL, CELL, WHITE).texture, copies[i]) << "number " << i + 1;
  EXPECT_EQ(cache().exactCopies(), 9u);
}

TEST_F(TextureCacheTest, APictureDrawnAtANewSizeLetsItsCopiesAtSizesNoLongerDrawnGo) {
  const Engine::Texture& one = *numbers[0];
  const Engine::Texture& two = *numbers[1];
  const auto drawFrames = [&](int frames, int size, bool alsoLarge) {
    for (int frame = 0; frame < frames; ++frame) {
      cache().GetExact(one, size, size, WHITE);
      // The same picture at a second size in the same frames, as a counter's icon beside a panel's.
      if (alsoLarge) cache().GetExact(two, 150, 150, WHITE);
      cache().GetExact(two, size, size, WHITE);
      cache().EndFrame();
    }
  };
  drawFrames(3, CELL, true);
  ASSERT_EQ(cache().exactCopies(), 3u);
  // The next level's cells are smaller; the large one of the second picture still shows.
  drawFrames(3, 80, true);
  EXPECT_EQ(cache().exactCopies(), 3u);
  // The large one no longer drawn either: one copy of each picture is left.
  drawFrames(3, CELL, false);
  EXPECT_EQ(cache().exactCopies(), 2u);
}

TEST_F(TextureCacheTest, APictureWhoseColourMovesKeepsCopiesOnlyOfTheFewTintsDrawnLast) {
  const auto drawTwoFrames = [&](const Engine::Texture& texture, SDL_Color tint) {
    cache().GetExact(texture, CELL, CELL, tint);
    cache().EndFrame();
    const SDL_Texture* copy = cache().GetExact(texture, CELL, CELL, tint).texture;
    cache().EndFrame();
    return copy;
  };
  // A cell turning from white to red, each step of its colour held for two frames.
  const Engine::Texture& cell = *numbers[0];
  for (int step = 0; step < 12; ++step) {
    const auto fading = static_cast<Uint8>(255 - 15 * step);
    ASSERT_NE(drawTwoFrames(cell, {255, fading, fading, 255}), nullptr) << step;
  }
  EXPECT_EQ(cache().exactCopies(), 1 + Engine::TextureCache::MAX_IDLE_TINTS);

  // A picture shown in two colours in turn keeps both copies.
  const Engine::Texture& button = *numbers[1];
  constexpr SDL_Color RED{255, 60, 60, 255};
  const SDL_Texture* white = drawTwoFrames(button, WHITE);
  const SDL_Texture* red = drawTwoFrames(button, RED);
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_EQ(drawTwoFrames(button, WHITE), white) << turn;
    EXPECT_EQ(drawTwoFrames(button, RED), red) << turn;
  }
}

TEST_F(TextureCacheTest, AHalvedCopyThatStoodInForAnExactOneGoesOnceTheExactOneIsDrawn) {
  const Engine::Texture& one = *numbers[0];
  const Engine::Texture& turning = *numbers[1];
  // The first frame has no exact copy yet and draws a halved one; a turning picture is only ever
  // drawn from halved copies.
  cache().Get(one, 0.5f);
  cache().GetExact(one, CELL, CELL, WHITE);
  cache().Get(turning, 0.5f);
  cache().EndFrame();
  ASSERT_EQ(cache().levelCopies(), 2u);
  for (long frame = 0; frame < 2 * Engine::TextureCache::KEEP_FRAMES; ++frame) {
    ASSERT_NE(cache().GetExact(one, CELL, CELL, WHITE).texture, nullptr) << frame;
    cache().Get(turning, 0.5f);
    cache().EndFrame();
  }
  EXPECT_EQ(cache().levelCopies(), 1u);
  EXPECT_EQ(cache().exactCopies(), 1u);
}

TEST_F(TextureCacheTest, AFrameMakesCopiesWithinItsBudgetAndLeavesTheRestToTheNextFrames) {
  // A budget that one copy uses up: one copy a frame.
  cache().frameBudget(1e-9);
  EXPECT_EQ(AskForAll(), 0) << "a size is copied once asked for two frames running";
  std::vector<int> made;
  for (int frame = 0; frame < 10; ++frame) made.push_back(AskForAll());
  EXPECT_EQ(made, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));

  // Without a budget, as for a screenshot, a frame makes all it needs.
  cache().frameBudget(0);
  for (const Engine::Texture* number : numbers) cache().GetExact(*number, CELL + 1, CELL + 1, WHITE);
  cache().EndFrame();
  int all = 0;
  for (const Engine::Texture* number : numbers)
    if (cache().GetExact(*number, CELL + 1, CELL + 1, WHITE).texture) ++all;
  EXPECT_EQ(all, 9);
}

TEST_F(TextureCacheTest, APictureMadeWhereADestroyedOneWasGetsCopiesOfItsOwnAndTheOldOnesGo) {
  // Catalogue cards let go of a picture and take another, which may well come at the same address.
  alignas(Engine::Texture) unsigned char place[sizeof(Engine::Texture)];
  const auto make = [&](std::uint8_t shade) {
    return new (place) Engine::Texture(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, shade));
  };
  Engine::Texture* first = make(40);
  cache().Get(*first, 1);
  cache().GetExact(*first, 32, 32, WHITE);
  cache().EndFrame();
  const SDL_Texture* firstCopy = cache().GetExact(*first, 32, 32, WHITE).texture;
  ASSERT_NE(firstCopy, nullptr);
  const std::size_t entries = cache().size(), copies = cache().exactCopies();
  first->~Texture();

  Engine::Texture* second = make(220);
  EXPECT_EQ(cache().GetExact(*second, 32, 32, WHITE).texture, nullptr) << "not the first picture's copy";
  cache().Get(*second, 1);
  // The destroyed picture's copies are let go within 30 frames.
  for (int frame = 0; frame < 30; ++frame) cache().EndFrame();
  EXPECT_EQ(cache().size(), entries);
  EXPECT_EQ(cache().exactCopies(), copies - 1);
  second->~Texture();
}

// Rows are given as strings, one character a pixel: '#' opaque, '+' nearly so, '.' clear.
TEST(OpaqueRows, AreTheLongestRunOfRowsWithEveryPixelOpaque) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int top, count;
  } cases[] = {
      {"all opaque", {"###", "###"}, 0, 2},
      {"none", {"#.#", "...", "+##"}, 0, 0},
      {"rounded corners", {".##.", "####", "####", "####", ".##."}, 1, 3},
      {"a hole ends a run", {"####", "####", "#.##", "####", "####", "####"}, 3, 3},
      {"nearly opaque is not", {"###", "#+#", "###"}, 0, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : test.rows)
      for (const char pixel : row)
        rgba.insert(rgba.end(), {10, 20, 30, static_cast<std::uint8_t>(pixel == '#' ? 255 : pixel == '+' ? 254 : 0)});
    const int width = static_cast<int>(test.rows[0].size()), height = static_cast<int>(test.rows.size());
    const Engine::TextureCache::OpaqueRows found = Engine::TextureCache::FindOpaqueRows(rgba.data(), width, height);
    EXPECT_EQ(found.count, test.count);
    if (test.count > 0) {
      EXPECT_EQ(found.top, test.top);
    }
  }
}

// A picture of one colour as the bytes of its PNG file.
std::vector<std::uint8_t> PngOfColour(const std::filesystem::path& folder, const char* name, int size,
                                      SDL_Color colour) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < size * size; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
  const std::filesystem::path file = folder / name;
  EXPECT_TRUE(Engine::PngFile::Write(file, size, size, rgba.data(), size * 4));
  return ::Test::ReadBytes(file);
}

TEST(TextureCacheHalf, ACopyIsMadeFromTheSmallestHalfItFitsInAndASlicedOneFromTheWhole) {
  // Red at full size, blue at half, green at a quarter, so each copy shows which it was made from.
  constexpr SDL_Color RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, GREEN{0, 255, 0, 255};
  const ::Test::TempDir folder;
  Engine::Texture picture("whole.png", 16, 16, PngOfColour(folder.path(), "whole.png", 16, RED));
  auto half = std::make_unique<Engine::Texture>("half.png", 8, 8, PngOfColour(folder.path(), "half.png", 8, BLUE));
  half->half(
      std::make_unique<Engine::Texture>("quarter.png", 4, 4, PngOfColour(folder.path(), "quarter.png", 4, GREEN)));
  picture.half(std::move(half));

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  Engine::TextureCache cache(renderer);
  // The colour of the copy's middle pixel, drawn alone.
  const auto middle = [&](int size, const Engine::TextureCache::Slices* slices) {
    // A copy is made once it is asked for in two frames running.
    cache.GetExact(picture, size, size, WHITE, slices);
    cache.EndFrame();
    const Engine::TextureCache::Level copy = cache.GetExact(picture, size, size, WHITE, slices);
    EXPECT_NE(copy.texture, nullptr) << size;
    SDL_FillRect(surface, nullptr, 0);
    const SDL_Rect where{0, 0, size, size};
    SDL_RenderCopy(renderer, copy.texture, nullptr, &where);
    SDL_RenderFlush(renderer);
    const auto* pixel = static_cast<const std::uint8_t*>(surface->pixels) + (size / 2) * surface->pitch + size / 2 * 4;
    return std::vector<int>{pixel[0], pixel[1], pixel[2]};
  };
  const Engine::TextureCache::Slices stretched{{4, 4, 4, 4}, {2, 2, 2, 2}};
  const struct {
    int size;
    const Engine::TextureCache::Slices* slices;
    SDL_Color expected;
  } cases[] = {{8, nullptr, BLUE}, {5, nullptr, BLUE}, {4, nullptr, GREEN},  {3, nullptr, GREEN},
               {9, nullptr, RED},  {16, nullptr, RED}, {8, &stretched, RED}, {4, &stretched, RED}};
  for (const auto& [size, slices, expected] : cases)
    EXPECT_EQ(middle(size, slices), (std::vector<int>{expected.r, expected.g, expected.b}))
        << size << (slices ? " sliced" : "");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
