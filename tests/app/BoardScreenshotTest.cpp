#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/Style.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/Image.h"
#include "game/gameplay/BoardFeedback.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

Pixel Rgb(Engine::Color color) {
  const auto channel = [](float value) { return static_cast<std::uint8_t>(value * 255 + 0.5f); };
  return {channel(color.r), channel(color.g), channel(color.b), 255};
}

testing::AssertionResult Near(const Pixel& actual, const Pixel& expected) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::abs(actual[i] - expected[i]) > 3) {
      return testing::AssertionFailure() << "got (" << int(actual[0]) << ", " << int(actual[1]) << ", "
                                         << int(actual[2]) << ", " << int(actual[3]) << "), expected ("
                                         << int(expected[0]) << ", " << int(expected[1]) << ", " << int(expected[2])
                                         << ", " << int(expected[3]) << ")";
    }
  }
  return testing::AssertionSuccess();
}

// The real scene drawn by the software renderer, read back at the places the game puts things.
class BoardScreenshot : public testing::Test {
 protected:
  // A world point of the board, as a pixel of the picture (whose rows run from the top).
  Pixel At(Engine::Vector3 world) {
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
    return canvas.PixelAt(static_cast<int>(screen.x), canvas.height() - 1 - static_cast<int>(screen.y));
  }
  Pixel CellCentre(const NumberItem* cell) { return At(cell->transform()->position()); }
  // Inside the cell's square but away from where a digit has ink.
  Pixel CellCorner(const NumberItem* cell) {
    const float half = cell->transform()->lossyScale().x / 2;
    return At(cell->transform()->position() + Engine::Vector3{-0.7f * half, 0.7f * half, 0});
  }
  Pixel ProgressSquare(int level) {
    const auto corners = GameController::Instance()
                             ->levelProgressSprites[static_cast<std::size_t>(level)]
                             ->rectTransform()
                             ->GetWorldCorners();
    return At((corners[0] + corners[2]) * 0.5f);
  }
  NumberItem* EmptyCell() {
    for (auto& column : GameController::Instance()->numberGrid)
      for (NumberItem* cell : column)
        if (cell->state == NumberItem::State::hidden) return cell;
    return nullptr;
  }

  ::Test::GameHarness game{7};
  Engine::SoftwareCanvas canvas{Engine::Screen::width(), Engine::Screen::height()};
};

TEST_F(BoardScreenshot, ShownNumbersWhiteSquaresAndProgressSquaresHaveTheirColours) {
  ASSERT_TRUE(canvas.ok());
  const Pixel white = Rgb(Engine::Color::White());
  // The empty tile's face is its picture's half grey under the tile's tint.
  const Pixel slot = Rgb({Style::SLOT.r * 0.5f, Style::SLOT.g * 0.5f, Style::SLOT.b * 0.5f, 1});
  game.StartChapter(0);
  game.Frames(1);
  // The first drawing scales and tints as it goes; the next one uses the copies made for the sizes
  // and tints seen twice running. Both must show the same.
  for (const char* drawing : {"first drawing", "later drawing"}) {
    SCOPED_TRACE(drawing);
    canvas.Render(game.scene());
    EXPECT_TRUE(Near(canvas.PixelAt(2, 2), Rgb(Style::BACKGROUND)));
    for (int number = 1; number <= 3; ++number) {
      SCOPED_TRACE(number);
      const NumberItem* cell = game.CellShowing(number);
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(cell->state, NumberItem::State::visibleNumber);
      EXPECT_TRUE(Near(CellCentre(cell), white));
      // A shown number is a digit on the empty tile, not a white square.
      EXPECT_TRUE(Near(CellCorner(cell), slot));
    }
    ASSERT_NE(EmptyCell(), nullptr);
    EXPECT_TRUE(Near(CellCentre(EmptyCell()), slot));
    EXPECT_TRUE(Near(ProgressSquare(0), Rgb(GameController::PROGRESS_DARK)));
  }
  EXPECT_GT(canvas.renderer().textures().exactCopies(), 0u);

  game.Seconds(2.1);
  canvas.Render(game.scene());
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE(number);
    const NumberItem* cell = game.CellShowing(number);
    ASSERT_EQ(cell->state, NumberItem::State::whiteRect);
    EXPECT_TRUE(Near(CellCentre(cell), white));
    EXPECT_TRUE(Near(CellCorner(cell), white));
  }

  for (int number = 1; number <= 3; ++number) game.Tap(game.CellShowing(number));
  ASSERT_EQ(GameController::Instance()->currentLevel, 1);
  game.PressOk();  // the level panel and its backdrop leave the board in view
  canvas.Render(game.scene());
  EXPECT_TRUE(Near(ProgressSquare(0), Rgb(GameController::PROGRESS_DONE)));
  EXPECT_TRUE(Near(ProgressSquare(1), Rgb(GameController::PROGRESS_DARK)));
}

TEST_F(BoardScreenshot, PngFileHoldsTheDrawnPixels) {
  ASSERT_TRUE(canvas.ok());
  game.StartChapter(0);
  game.Frames(1);
  canvas.Render(game.scene());
  const ::Test::TempDir folder;
  const auto file = folder / "shots/board.png";
  ASSERT_TRUE(canvas.SavePng(file));

  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, canvas.width());
  EXPECT_EQ(height, canvas.height());
  const Engine::Vector3 one = Engine::Camera::main()->WorldToScreenPoint(game.CellShowing(1)->transform()->position());
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{static_cast<int>(one.x), height - 1 - static_cast<int>(one.y)}}) {
    const stbi_uc* read = pixels + (static_cast<std::ptrdiff_t>(y) * width + x) * 4;
    EXPECT_TRUE(Near({read[0], read[1], read[2], read[3]}, canvas.PixelAt(x, y))) << x << "," << y;
  }
  stbi_image_free(pixels);
}

// Relative luminance of a pixel, and the contrast of two, as the accessibility guidelines define them.
double Luminance(const Pixel& pixel) {
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel[0]) + 0.7152 * linear(pixel[1]) + 0.0722 * linear(pixel[2]);
}
double Contrast(const Pixel& a, const Pixel& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(BoardScreenshot, FeedbackStandsOutByShapeAndTheBannerStripStaysQuiet) {
  ASSERT_TRUE(canvas.ok());
  game.StartChapter(0);
  game.Seconds(2);
  NumberItem* two = game.CellShowing(2);
  game.Tap(two);
  game.Seconds(BoardFeedback::WOBBLE_TIME + 0.1);
  canvas.Render(game.scene());

  // The ring sits 0.4 of the square's side from its centre.
  const float side = two->transform()->lossyScale().x;
  const Pixel ring = At(two->transform()->position() + Engine::Vector3{-0.4f * side, 0, 0});
  EXPECT_TRUE(Near(ring, Rgb(Style::MISTAKE)));
  EXPECT_GT(Contrast(ring, Rgb(Style::PANEL)), 4.5) << "the ring stands out from its tile";

  // The frame of a progress square: 4 canvas units wide around the square.
  const auto corners = GameController::Instance()->levelProgressSprites[5]->rectTransform()->GetWorldCorners();
  const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
  const float unit = (corners[2].x - corners[0].x) /
                     GameController::Instance()->levelProgressSprites[5]->rectTransform()->rect().width;
  const Pixel frame = At({corners[0].x + 2 * unit, middle.y, 0});
  EXPECT_GT(Contrast(frame, Rgb(Style::BACKGROUND)), 3.0) << "a pending progress square is seen at a glance";
  EXPECT_TRUE(Near(ProgressSquare(5), Rgb(GameController::PROGRESS_DARK))) << "its fill keeps the colour of the rules";

  // The banner is a placeholder: darker than every tile of the board.
  Engine::GameObject* banner = game.scene().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->activeInHierarchy());
  const auto bannerCorners = banner->rectTransform()->GetWorldCorners();
  const Pixel strip = At({bannerCorners[0].x + 0.05f * (bannerCorners[2].x - bannerCorners[0].x),
                          (bannerCorners[0].y + bannerCorners[2].y) / 2, 0});
  EXPECT_LT(Luminance(strip), Luminance(Rgb(Style::PANEL)));
  EXPECT_LT(Contrast(strip, Rgb(Style::BACKGROUND)), 1.5);
}

}  // namespace
