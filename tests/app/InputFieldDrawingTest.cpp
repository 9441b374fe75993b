#include <gtest/gtest.h>

#include "app/View.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

struct Ink {
  int caret = 0;  // red pixels
  int rightmostText = -1;
  int leftmostCaret = 100000;
};

Ink Look(const Engine::SoftwareCanvas& canvas) {
  Ink ink;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const auto p = canvas.PixelAt(x, y);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
        ++ink.caret;
        ink.leftmostCaret = std::min(ink.leftmostCaret, x);
      } else if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
        ink.rightmostText = std::max(ink.rightmostText, x);
      }
    }
  }
  return ink;
}

}  // namespace

TEST(InputFieldDrawing, TheCaretStandsAfterTheTextWhileTheFieldIsFocused) {
  Engine::HeadlessBackend backend({{540, 960}, {}, 1.0 / 60});
  Engine::Application app(backend);
  Engine::Scene& scene = app.scene();
  scene.BeginBuild();
  Engine::RectTransform* canvas = BuildCanvas(scene, BuildCamera(scene));
  Engine::GameObject* object = scene.CreateUIObject("nameField", canvas);
  object->rectTransform()->Place({0.5f, 0.5f}, {800, 120});
  auto* field = object->AddComponent<Engine::InputField>();
  field->caretColor = {1, 0, 0, 1};
  field->caretWidth = 6;
  auto* label = scene.CreateUIObject("Text", object->transform())->AddComponent<Engine::Text>();
  label->rectTransform()->Stretch();
  label->alignment = Engine::TextAnchor::MiddleLeft;
  label->wrap = false;
  field->textComponent = label;
  scene.EndBuild();
  field->text("Ada");
  field->ActivateInputField();
  app.RunFrame();

  Engine::SoftwareCanvas pixels(540, 960);
  ASSERT_TRUE(pixels.ok());
  pixels.Render(scene);
  const Ink focused = Look(pixels);
  EXPECT_GT(focused.rightmostText, 0) << "the text is drawn";
  // 6 canvas units wide at half scale, about a line of 48 units high.
  EXPECT_GT(focused.caret, 3 * 20);
  EXPECT_LT(focused.caret, 3 * 40);
  EXPECT_GT(focused.leftmostCaret, focused.rightmostText - 2) << "the caret is after the last character";
  EXPECT_LT(focused.leftmostCaret, focused.rightmostText + 12);

  field->DeactivateInputField();
  pixels.Render(scene);
  EXPECT_EQ(Look(pixels).caret, 0);
}
