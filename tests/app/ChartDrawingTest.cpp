#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "app/View.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "support/RunConfig.h"

namespace {

using Engine::Color;

constexpr Color BACKGROUND{0, 0, 0, 1};
constexpr Color LINE{0.4f, 0.8f, 0.2f, 1};
constexpr Color DOT{0.9f, 0.3f, 0.1f, 1};
constexpr Color BAR{0.2f, 0.4f, 0.9f, 1};

// A line chart of 800x400 units at the centre of a 1080x1920 canvas, a bar chart of the same size
// below it, drawn at half size.
class ChartDrawing : public testing::Test {
 protected:
  ChartDrawing() {
    Engine::Scene& scene = app.scene();
    scene.BeginBuild();
    Engine::Camera* camera = BuildCamera(scene);
    camera->backgroundColor = BACKGROUND;
    Engine::RectTransform* root = BuildCanvas(scene, camera);
    Engine::GameObject* lineObject = scene.CreateUIObject("Line", root);
    lineObject->rectTransform()->Place({0.5f, 0.5f}, {800, 400});
    line = lineObject->AddComponent<Engine::LineChart>();
    line->lineColor = LINE;
    line->pointColor = DOT;
    line->lineWidth = 12;
    line->pointSize = 24;
    line->maxValue = 100;
    Engine::GameObject* barObject = scene.CreateUIObject("Bars", root);
    barObject->rectTransform()->Place({0.5f, 0.5f}, {800, 400}, {0, -600});
    bars = barObject->AddComponent<Engine::BarChart>();
    bars->barColor = BAR;
    scene.EndBuild();
    const std::vector<float> points{0, 100, 50};
    line->SetValues(points);
    const std::vector<float> heights{1, 0, 4, 2};
    bars->SetValues(heights);
    app.RunFrame();
  }

  // A point in canvas units from the canvas centre (y up).
  std::array<std::uint8_t, 4> At(float x, float y) const {
    return canvas.PixelAt(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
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
  Engine::SoftwareCanvas canvas{540, 960};
  Engine::LineChart* line = nullptr;
  Engine::BarChart* bars = nullptr;
};

TEST_F(ChartDrawing, TheLineRunsThroughADotOnEachValue) {
  canvas.Render(app.scene());
  // Dots at x -388, 0, 388 (half a dot in from the sides), y from -188 (0) to 188 (the maximum).
  EXPECT_TRUE(Is(At(-388, -188), DOT));
  EXPECT_TRUE(Is(At(0, 188), DOT));
  EXPECT_TRUE(Is(At(388, 0), DOT));
  // Halfway along each slanted segment, and clear of it above and below.
  EXPECT_TRUE(Is(At(-194, 0), LINE));
  EXPECT_TRUE(Is(At(-194, 60), BACKGROUND));
  EXPECT_TRUE(Is(At(-194, -60), BACKGROUND));
  EXPECT_TRUE(Is(At(194, 94), LINE));
  EXPECT_TRUE(Is(At(194, 160), BACKGROUND));

  // A narrower chart lays its line out again in the next frame.
  line->rectTransform()->sizeDelta = {400, 400};
  app.RunFrame();
  canvas.Render(app.scene());
  EXPECT_TRUE(Is(At(188, 0), DOT));
  EXPECT_TRUE(Is(At(388, 0), BACKGROUND));
}

TEST_F(ChartDrawing, BarsStandOnTheBottomInSlotsOfEqualWidth) {
  canvas.Render(app.scene());
  // Slots of 200 units, bars of 150, from y -800 up to 100, 0, 400 and 200 units.
  EXPECT_TRUE(Is(At(-300, -750), BAR));
  EXPECT_TRUE(Is(At(-300, -650), BACKGROUND));
  EXPECT_TRUE(Is(At(-100, -790), BACKGROUND));
  EXPECT_TRUE(Is(At(100, -410), BAR));
  EXPECT_TRUE(Is(At(180, -500), BACKGROUND));  // in the gap beside it
  EXPECT_TRUE(Is(At(300, -610), BAR));
  EXPECT_TRUE(Is(At(300, -590), BACKGROUND));

  // Fewer values: the bars left over are not drawn, and the one left takes the whole width.
  const std::vector<float> one{2};
  bars->SetValues(one);
  app.RunFrame();
  canvas.Render(app.scene());
  EXPECT_TRUE(Is(At(250, -410), BAR));
  EXPECT_TRUE(Is(At(-350, -750), BACKGROUND));
}

}  // namespace
