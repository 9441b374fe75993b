#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Style.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace {

using Engine::Color;

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
// A colour with alpha as it shows over an opaque one.
Color Over(Color top, Color under) {
  return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
          top.b * top.a + under.b * (1 - top.a), 1};
}
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Scaled(Color c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }

constexpr Color WHITE{1, 1, 1, 1};
// A tile that cannot be played yet is tinted half grey (its white picture times 0.5).
constexpr Color DIMMED_TILE{0.5f, 0.5f, 0.5f, 1};

// Text at 4.5:1 or better, board elements and frames at 3:1, from the style's own colours.
TEST(StyleContrast, TextAndBoardElementsStandOutFromWhatIsBehindThem) {
  struct Case {
    std::string what;
    Color front;
    Color back;
    float least;
  };
  const Color plate = Over(Style::LABEL_PLATE, DIMMED_TILE);
  const Color slotFace = Scaled(Style::SLOT, 0.5f);
  const Case cases[] = {
      {"white text on a panel", WHITE, Style::PANEL, 4.5f},
      {"muted text on a panel", Style::TEXT_MUTED, Style::PANEL, 4.5f},
      {"counter's figures on a panel", Style::NUT_TEXT, Style::PANEL, 4.5f},
      {"reward figures on the background", Style::NUT_TEXT, Style::BACKGROUND, 4.5f},
      {"dark text on a white tile", Style::TEXT_DARK, WHITE, 4.5f},
      {"muted text on a white tile", Style::TEXT_ON_TILE_MUTED, WHITE, 4.5f},
      {"caption on an accent button", WHITE, Style::ACCENT, 4.5f},
      {"caption on the light end of an accent button", WHITE, Style::ACCENT_LIGHT, 4.5f},
      {"\"Unlock\" on its plate over a dimmed tile", WHITE, plate, 4.5f},
      {"price on its plate over a dimmed tile", Style::NUT_TEXT, plate, 4.5f},
      {"typing hint in a text field", Style::PLACEHOLDER, Style::BACKGROUND, 4.5f},
      {"empty cell's rim on the background", Style::SLOT, Style::BACKGROUND, 3.0f},
      {"number on an empty cell's face", WHITE, slotFace, 7.0f},
      {"pending progress square's frame on the background", Style::PROGRESS_OUTLINE, Style::BACKGROUND, 3.0f},
      {"pending progress square's frame on its square", Style::PROGRESS_OUTLINE, Style::PANEL, 3.0f},
      {"completed progress square's frame on the background", Style::PROGRESS_OUTLINE_DONE, Style::BACKGROUND, 3.0f},
      {"wrong tap's ring on an empty cell's face", Style::MISTAKE, slotFace, 3.0f},
  };
  for (const Case& c : cases) EXPECT_GE(Contrast(c.front, c.back), c.least) << c.what;
  // The numbers stay the strongest thing on the board: stronger than the cells' rims.
  EXPECT_GT(Contrast(WHITE, slotFace), Contrast(Style::SLOT, Style::BACKGROUND));
  EXPECT_GT(Contrast(WHITE, Style::BACKGROUND), Contrast(Style::PROGRESS_OUTLINE_DONE, Style::BACKGROUND));
}

// The rating panels tint their buttons with fixed colours; the shaded picture they are drawn with
// keeps the captions readable even where its face is brightest.
TEST(StyleContrast, CaptionsReadOnTheShadedButtonsOfTheRatingPanels) {
  const std::string file = (std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "Images/button_shaded.png").string();
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << file;
  int brightest = 0;
  for (int i = 0; i < width * height; ++i)
    if (pixels[i * 4 + 3] == 255) brightest = std::max(brightest, static_cast<int>(pixels[i * 4]));
  stbi_image_free(pixels);
  ASSERT_GT(brightest, 0);
  const float face = static_cast<float>(brightest) / 255;
  EXPECT_GE(Contrast(Style::DECLINE_TEXT, Scaled(Style::DECLINE_BACK, face)), 4.5f);
  EXPECT_GE(Contrast(WHITE, Scaled(Style::ACCENT, face)), 4.5f);
}

// Labels are at least 12 sp on a phone 360 dp across, where the canvas is 1080 units along that side:
// no text of the built scene, on any screen or panel, is given less.
TEST(StyleContrast, NoTextOfTheSceneIsSmallerThanTwelveSp) {
  ::Test::GameHarness game;
  game.Frames(2);
  constexpr float LEAST = 12 * Style::REFERENCE_SIDE / 360;
  std::vector<Engine::Text*> texts;
  for (Engine::GameObject* root : game.scene().roots()) root->GetComponentsInChildren(texts, true);
  ASSERT_GT(texts.size(), 50u);
  for (const Engine::Text* text : texts) EXPECT_GE(text->fontSize, LEAST) << text->gameObject()->name();
}

}  // namespace
