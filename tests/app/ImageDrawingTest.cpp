#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CameraAndCanvas.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "support/RunConfig.h"

namespace {

using Engine::Color;
using Engine::Image;

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr Color TINT{0.4f, 0.8f, 0.2f, 1};

// One image of each kind on a 1080x1920 canvas shown at 540x960, and a rotated world sprite.
class ImageDrawing : public testing::Test {
 protected:
  ImageDrawing() {
    Engine::Scene& scene = app.scene();
    scene.BeginBuild();
    Engine::Camera* camera = BuildCamera(scene);
    camera->backgroundColor = BACKGROUND;
    root = BuildCanvas(scene, camera);

    AddImage("Images/frame_back", Image::Type::Sliced, {600, 300}, {0, 600});
    AddImage("Images/pixel_white", Image::Type::Filled, {400, 100}, {0, 250})->fillAmount = 0.25f;
    AddImage("", Image::Type::Simple, {200, 100}, {-300, 0});
    AddImage("Images/pixel_white", Image::Type::Simple, {400, 100}, {200, 0})->preserveAspect = true;

    Engine::GameObject* diamond = scene.CreateGameObject("Diamond");
    auto* sprite = diamond->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = Engine::Resources::Load<Engine::Sprite>("Images/pixel_white");
    sprite->color = TINT;
    diamond->transform()->localPosition({0, -3, 0});
    diamond->transform()->localRotationZ(45);

    Engine::GameObject* label = scene.CreateGameObject("Label");
    auto* text = label->AddComponent<Engine::WorldText>();
    text->text = "88";
    text->characterSize = 1;
    text->color = TINT;
    label->transform()->localPosition({1.5f, -3, 0});
    scene.EndBuild();
    app.RunFrame();
  }

  Image* AddImage(const std::string& sprite, Image::Type type, Engine::Vector2 size, Engine::Vector2 at) {
    Engine::GameObject* object = app.scene().CreateUIObject(sprite.empty() ? "Plain" : sprite, root);
    object->rectTransform()->Place({0.5f, 0.5f}, size, at);
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite.empty() ? nullptr : Engine::Resources::Load<Engine::Sprite>(sprite);
    image->type = type;
    image->color = TINT;
    return image;
  }

  // A point given in canvas units from the canvas centre (y up); the canvas shows at half size.
  std::array<std::uint8_t, 4> At(float x, float y) const {
    return canvas.PixelAt(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
  }
  // A point given in world units (the camera shows 10 units across the height, 96 pixels each).
  std::array<std::uint8_t, 4> AtWorld(float x, float y) const {
    return canvas.PixelAt(static_cast<int>(270 + x * 96), static_cast<int>(480 - y * 96));
  }

  static testing::AssertionResult Is(const std::array<std::uint8_t, 4>& pixel, Color color) {
    const float expected[3] = {color.r * 255, color.g * 255, color.b * 255};
    for (int i = 0; i < 3; ++i)
      if (std::abs(pixel[static_cast<std::size_t>(i)] - expected[i]) > 4)
        return testing::AssertionFailure() << "got " << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
    return testing::AssertionSuccess();
  }

  Engine::HeadlessBackend backend{{{540, 960}, {}, 1.0 / 60}};
  Engine::Application app{backend, ::Test::RunConfig()};
  Engine::RectTransform* root = nullptr;
  Engine::SoftwareCanvas canvas{540, 960};
};

TEST_F(ImageDrawing, EachKindOfImageCoversWhatItShould) {
  // The first drawing cuts, scales and tints as it goes; the next one draws the copies made for
  // what it saw twice. Both must agree.
  for (const char* drawing : {"first drawing", "later drawing"}) {
    SCOPED_TRACE(drawing);
    canvas.Render(app.scene());
    // Sliced: the straight top edge runs on past the rounded corner, which stays clear.
    EXPECT_TRUE(Is(At(0, 600), TINT));
    EXPECT_TRUE(Is(At(-300 + 50, 600 + 150 - 4), TINT));
    EXPECT_TRUE(Is(At(-300 + 2, 600 + 150 - 2), BACKGROUND));
    // Filled: the left quarter only.
    EXPECT_TRUE(Is(At(-200 + 40, 250), TINT));
    EXPECT_TRUE(Is(At(0, 250), BACKGROUND));
    // No sprite: a plain rectangle of the colour.
    EXPECT_TRUE(Is(At(-300 - 90, 0), TINT));
    EXPECT_TRUE(Is(At(-300 - 110, 0), BACKGROUND));
    // Keeping the square picture's shape in a wide rectangle.
    EXPECT_TRUE(Is(At(200 + 40, 0), TINT));
    EXPECT_TRUE(Is(At(200 + 120, 0), BACKGROUND));
    // Turned by 45 degrees: the square's corner points up, its old corner is now outside.
    EXPECT_TRUE(Is(AtWorld(0, -3 + 0.6f), TINT));
    EXPECT_TRUE(Is(AtWorld(0.42f, -3 + 0.42f), BACKGROUND));
  }
  EXPECT_GE(canvas.renderer().textures().exactCopies(), 3u);
}

TEST_F(ImageDrawing, WorldTextIsCentredOnItsObjectAtItsCharacterSize) {
  canvas.Render(app.scene());
  // Ink around the label at (1.5, -3), clear of the diamond on its left; its line is one unit high.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  for (int y = 480 + 2 * 96; y < 480 + 4 * 96; ++y) {
    for (int x = 345; x < canvas.width(); ++x) {
      if (!Is(canvas.PixelAt(x, y), TINT)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0);
  const float centreX = (static_cast<float>(left + right) / 2 - 270) / 96;
  const float centreY = (480 - static_cast<float>(top + bottom) / 2) / 96;
  EXPECT_NEAR(centreX, 1.5f, 0.05f);
  EXPECT_NEAR(centreY, -3, 0.15f);
  // Digits fill most of a line's height.
  EXPECT_GT(bottom - top, 60);
  EXPECT_LT(bottom - top, 96);
}

// A panel over the whole screen, as the menus lay over the board: what it hides is not drawn, and
// the picture is the same as when it was.
TEST_F(ImageDrawing, APanelOverTheWholeScreenHidesWhatIsUnderItWithoutChangingThePicture) {
  constexpr Color PANEL{0.9f, 0.3f, 0.1f, 1};
  // The second drawing uses the copies made for what the first saw, fewer calls.
  canvas.Render(app.scene());
  canvas.Render(app.scene());
  const std::size_t uncovered = canvas.renderer().drawnCommands();
  ASSERT_GE(uncovered, 5u);
  const struct {
    const char* what;
    float alpha;
    bool masked;  // the panel inside a mask smaller than the screen
    bool hides;
  } cases[] = {
      {"opaque", 1, false, true},
      {"translucent", 0.5f, false, false},
      {"opaque, masked", 1, true, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Engine::Scene& scene = app.scene();
    Engine::GameObject* holder = scene.CreateUIObject("Holder", root);
    holder->rectTransform()->Place({0.5f, 0.5f}, test.masked ? Engine::Vector2{300, 300} : Engine::Vector2{1080, 1920});
    if (test.masked) holder->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* panel = scene.CreateUIObject("Panel", holder->rectTransform());
    panel->rectTransform()->Place({0.5f, 0.5f}, {3000, 4000});
    panel->AddComponent<Image>()->color = {PANEL.r, PANEL.g, PANEL.b, test.alpha};
    // One image on the panel, which stays.
    Engine::GameObject* badge = scene.CreateUIObject("Badge", root);
    badge->rectTransform()->Place({0.5f, 0.5f}, {100, 100}, {0, -500});
    badge->AddComponent<Image>()->color = TINT;
    app.RunFrame();
    canvas.Render(app.scene());

    EXPECT_TRUE(Is(At(0, -500), TINT));
    if (test.hides) {
      EXPECT_TRUE(Is(At(0, 600), PANEL));
      EXPECT_TRUE(Is(At(-300 - 90, 0), PANEL));
      // The panel is the background now, and the badge the only drawing.
      EXPECT_EQ(canvas.renderer().drawnCommands(), 1u);
    } else {
      // Under a translucent panel, or outside the masked one, the first images still show.
      EXPECT_FALSE(Is(At(0, 600), PANEL));
      EXPECT_FALSE(Is(At(-300 - 90, 0), PANEL));
      EXPECT_FALSE(Is(At(-300 - 90, 0), BACKGROUND));
      EXPECT_GT(canvas.renderer().drawnCommands(), uncovered + 1);
    }
    scene.Destroy(holder);
    scene.Destroy(badge);
    app.RunFrame();
  }
}

// The software renderer copies the opaque rows of a picture drawn at its own size instead of
// blending them: the picture is the one that blending them gives.
TEST_F(ImageDrawing, OpaqueRowsCopiedInsteadOfBlendedGiveTheSamePicture) {
  // Over a background of another colour, where a misplaced row would show.
  Engine::Camera::main()->backgroundColor = {0.2f, 0.3f, 0.9f, 1};
  const auto draw = [&](std::vector<std::array<std::uint8_t, 4>>& pixels) {
    app.RunFrame();
    // The second drawing comes from copies at the size drawn, as every later frame does.
    canvas.Render(app.scene());
    canvas.Render(app.scene());
    pixels.clear();
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.PixelAt(x, y));
  };
  std::vector<std::array<std::uint8_t, 4>> copied, blended;
  draw(copied);
  // Most rows of the sliced frame, 300x150 pixels with rounded corners, and the small opaque images.
  EXPECT_GT(canvas.renderer().unblendedPixels(), 300u * 100u);

  // Each image a shade short of opaque: every row is blended, and differs by SDL's rounding at most.
  for (Image* image : app.scene().FindObjectsOfType<Image>()) image->color.a = 254.0f / 255;
  draw(blended);
  EXPECT_EQ(canvas.renderer().unblendedPixels(), 0u);
  int differing = 0;
  for (std::size_t i = 0; i < copied.size(); ++i)
    for (std::size_t channel = 0; channel < 3; ++channel)
      if (std::abs(copied[i][channel] - blended[i][channel]) > 3) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
