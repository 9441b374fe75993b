/*
 * Draws input fields into a software canvas and finds the caret and the text by the colour of
 * their pixels. The caret is made pure red so that Look can tell it from light text, and the
 * checks then compare positions in pixels. The 540x960 screen shows the canvas at half scale, so
 * sizes given in canvas units are halved in the expected numbers. A field's text is set and the
 * field activated before the frame is run and rendered, and only then are the pixels read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/View.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {

struct Ink {
  int caret = 0;  // red pixels
  int rightmostText = -1;
  // Both extremes start beyond any pixel of the screen, so with no ink found they stay at -1 and
  // 100000.
  int leftmostCaret = 100000;
};

Ink Look(const Engine::SoftwareCanvas& canvas) {
  Ink ink;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const auto p = canvas.PixelAt(x, y);
      // The wide gap between the thresholds leaves the blended edge pixels of letters and caret
      // uncounted, so positions may be off by a pixel or so.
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

  // No frame is run in between: the caret must be gone from the very next drawing.
  field->DeactivateInputField();
  pixels.Render(scene);
  EXPECT_EQ(Look(pixels).caret, 0);
}

namespace {

// A multi-line field as the feedback form has it: text wrapped from the upper left, kept in a box
// that masks it, the end in view. The box is 800 x 400 units at half scale: 200 x 100 pixels from
// the screen's centre.
struct LongTextField {
  LongTextField() {
    Engine::Scene& scene = app.scene();
    scene.BeginBuild();
    Engine::RectTransform* canvas = BuildCanvas(scene, BuildCamera(scene));
    Engine::GameObject* box = scene.CreateUIObject("inputFeedback", canvas);
    box->rectTransform()->Place({0.5f, 0.5f}, {800, 400});
    box->AddComponent<Engine::RectMask2D>();
    field = box->AddComponent<Engine::InputField>();
    field->multiLine = true;
    field->characterLimit = 1000;
    field->caretColor = {1, 0, 0, 1};
    field->caretWidth = 6;
    label = scene.CreateUIObject("Text", box->transform())->AddComponent<Engine::Text>();
    label->rectTransform()->Stretch();
    label->alignment = Engine::TextAnchor::UpperLeft;
    label->fontSize = 40;
    label->overflow = Engine::TextOverflow::KeepEnd;
    field->textComponent = label;
    scene.EndBuild();
  }
  // Draws the field focused, the caret on.
  Ink Draw(const std::string& text) {
    // Each call replaces the earlier text, so one field can serve several drawings in a test.
    field->text(text);
    field->ActivateInputField();
    app.RunFrame();
    pixels.Render(app.scene());
    return Look(pixels);
  }
  // Ink outside the box's 400 x 200 pixels in the middle of the screen.
  int InkOutsideTheBox() const {
    int outside = 0;
    // The box is centred on (270, 480), which gives columns 70 to 469 and rows 380 to 579. The red
    // channel alone is enough, as it is high in both light text and the red caret.
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if ((x < 70 || x >= 470 || y < 380 || y >= 580) && pixels.PixelAt(x, y)[0] > 100) ++outside;
    return outside;
  }
  // The rows the caret covers, top and bottom.
  std::pair<int, int> CaretRows() const {
    // These work on the last drawing, so Draw must come first. With no caret in view the result is
    // {960, -1}, top below bottom.
    int top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if (const auto p = pixels.PixelAt(x, y); p[0] > 200 && p[1] < 60 && p[2] < 60) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return {top, bottom};
  }

  // Declared before the application, which is built on it and must be destroyed first.
  Engine::HeadlessBackend backend{{{540, 960}, {}, 1.0 / 60}};
  Engine::Application app{backend};
  Engine::InputField* field = nullptr;
  Engine::Text* label = nullptr;
  Engine::SoftwareCanvas pixels{540, 960};
};

}  // namespace

TEST(InputFieldDrawing, TheCaretOfAMultiLineFieldStandsAfterItsLastLineNotItsWidest) {
  LongTextField box;
  ASSERT_TRUE(box.pixels.ok());
  const Ink shown = box.Draw("A first line that is long\nok");
  EXPECT_GT(shown.rightmostText, 200) << "the first line reaches far to the right";
  EXPECT_GT(shown.caret, 0);
  EXPECT_LT(shown.leftmostCaret, 70 + 60) << "after \"ok\", near the left edge";
  const auto [top, bottom] = box.CaretRows();
  // A font of 40 units is about 20 pixels high, so a caret on the first line would start above row
  // 400.
  EXPECT_GT(top, 380 + 20) << "on the second line, not the first";
  EXPECT_LT(bottom, 380 + 70);

  const int afterOk = shown.leftmostCaret;
  EXPECT_GT(box.Draw("A first line that is long\nok  ").leftmostCaret, afterOk + 6) << "past the spaces typed last";

  // This drawing is made for its rows; the same text is drawn again below for its leftmost column.
  box.Draw("A first line\n");
  const auto [newTop, newBottom] = box.CaretRows();
  EXPECT_GT(newTop, 380 + 20) << "a line break typed last puts the caret on the new line";
  EXPECT_LT(box.Draw("A first line\n").leftmostCaret, 70 + 10);
}

TEST(InputFieldDrawing, AThousandCharactersStayInsideTheBoxWithTheirEndAndTheCaretInView) {
  LongTextField box;
  ASSERT_TRUE(box.pixels.ok());
  // Pieces of 13 characters are added up to 1001 and cut to 995. The five of "\nlast" then make
  // exactly 1000, the field's characterLimit, so the text must come back whole.
  std::string text;
  while (text.size() < 995) text += "words to say ";
  text.resize(995);
  text += "\nlast";
  ASSERT_EQ(text.size(), 1000u);
  const Ink shown = box.Draw(text);
  EXPECT_EQ(box.field->text(), text);
  EXPECT_EQ(box.InkOutsideTheBox(), 0) << "the text is cut at the box";
  EXPECT_GT(shown.caret, 0) << "the caret is in view";
  EXPECT_LT(shown.leftmostCaret, 70 + 80) << "after \"last\"";
  const auto [top, bottom] = box.CaretRows();
  EXPECT_LE(bottom, 580);
  // Together with the bound above, this holds the caret's lowest row to 551 through 580, so the
  // text has scrolled to its end instead of being cut there.
  EXPECT_GT(bottom, 580 - 30) << "the last line is at the bottom of the box";
  EXPECT_GT(top, 380);
}
