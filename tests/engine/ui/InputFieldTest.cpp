/*
 * Tests a text field through the running engine on the headless backend. The fixture builds a
 * small scene and feeds it touches, typed text and compositions; frames carry them to the field,
 * and the tests then read its text, caret, focus and the area it reports. Input waits in a queue
 * until a frame runs, so the touch and typing helpers run frames before they return. Changes of
 * the text also land in a list that the listener fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// A field in the middle of a 1080x1920 canvas and a plain image at its top, to touch elsewhere.
class InputFieldScene : public testing::Test {
 protected:
  InputFieldScene() {
    Scene& scene = app.scene();
    scene.BeginBuild();
    GameObject* eye = scene.CreateGameObject("Main Camera");
    eye->tag("MainCamera");
    eye->transform()->localPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    GameObject* root = scene.CreateUIObject("Canvas");
    root->AddComponent<Canvas>()->worldCamera = camera;
    scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

    GameObject* object = scene.CreateUIObject("nameField", root->transform());
    // Centred at (540, 960), the field spans x 140 to 940 and y 900 to 1020; the touch helper and
    // the area test rely on these numbers.
    object->rectTransform()->Place({0.5f, 0.5f}, {800, 120});
    object->AddComponent<Image>();
    field = object->AddComponent<InputField>();
    field->textComponent = scene.CreateUIObject("Text", object->transform())->AddComponent<Text>();
    field->placeholder = scene.CreateUIObject("Placeholder", object->transform())->AddComponent<Text>();
    field->placeholder->text = "Your name";
    field->AddValueChangedListener(field, [this](const std::string& value) { changes.push_back(value); });

    GameObject* other = scene.CreateUIObject("Elsewhere", root->transform());
    // Anchored to the top edge with its centre 100 below it, so it lies around (540, 1820), clear
    // of the field.
    other->rectTransform()->Place({0.5f, 1}, {800, 200}, {0, -100});
    other->AddComponent<Image>();
    scene.EndBuild();
    app.RunFrame();
  }

  // Both halves of the touch are queued at once; two frames then run, after which the tests expect
  // the focus to have moved.
  void Touch(Vector2 at) {
    Input::Push(0, TouchAction::Down, at);
    Input::Push(0, TouchAction::Up, at);
    app.RunFrames(2);
  }
  void TouchField() { Touch({540, 960}); }
  void TouchElsewhere() { Touch({540, 1820}); }
  void Type(const std::string& typed) {
    Input::PushText(typed);
    app.RunFrame();
  }

  // Declared before app because members are built in this order and destroyed in reverse: app is
  // made from the backend and must go first.
  HeadlessBackend backend{{{1080, 1920}, {}, 1.0 / 60}};
  Application app{backend};
  InputField* field = nullptr;
  std::vector<std::string> changes;
};

}  // namespace

TEST_F(InputFieldScene, EditsKeepToTheLimitInWholeCharactersAndReportEachChange) {
  field->characterLimit = 5;
  EXPECT_TRUE(field->placeholder->enabled());
  // The limit counts characters, not bytes: five of the eleven fit, and those five are 6 bytes in
  // UTF-8.
  field->Append("h\xC3\xA9llo w\xC3\xB6rld");  // héllo wörld
  field->Append("!");                          // no room: nothing changes
  field->Backspace();
  field->Backspace();
  field->Backspace();
  field->Backspace();  // takes the two bytes of é together
  EXPECT_EQ(field->textComponent->text, "h");
  field->Backspace();
  field->Backspace();                                                                       // already empty
  field->text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99\xE3\x82\x88");  // six CJK characters
  // Nine calls give seven entries: the append without room and the backspace on the empty field
  // report nothing. Text given to the setter is cut to five characters too.
  EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h", "",
                                               "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99"}));
  EXPECT_EQ(field->textComponent->text, field->text());
  EXPECT_FALSE(field->placeholder->enabled());
}

TEST_F(InputFieldScene, TakesTypedTextOnlyWhileFocusedByATouch) {
  Type("lost");
  EXPECT_EQ(field->text(), "") << "a field without the focus takes nothing";

  TouchField();
  ASSERT_TRUE(field->isFocused());
  Type("Ada\n\tLx\b\bLovelace");
  EXPECT_EQ(field->text(), "Ada Lovelace") << "backspace removes, a line break is dropped, a tab is a space";

  TouchField();
  EXPECT_TRUE(field->isFocused()) << "a touch on the field itself keeps the focus";
  TouchElsewhere();
  EXPECT_FALSE(field->isFocused());
  Type("more");
  EXPECT_EQ(field->text(), "Ada Lovelace");
  EXPECT_EQ(changes.back(), "Ada Lovelace");
}

TEST_F(InputFieldScene, CaretShowsWhileFocusedAndBlinksFromTheLastEdit) {
  EXPECT_FALSE(field->caretVisible());
  TouchField();
  // Blinks at 0.85 a second: on for the first 0.588 s of each 1.176 s from the focus.
  std::vector<bool> seen;
  // The steps add up to 0.3, 0.9, 1.3 and 1.9 s. Less one period of 1.176 s, the last two are
  // 0.124 and 0.724, so the four fall on, off, on, off.
  for (const double step : {0.3, 0.6, 0.4, 0.6}) {
    app.RunSeconds(step);
    seen.push_back(field->caretVisible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  // The caret is in its dark phase here, so seeing it shows that the edit restarted the cycle.
  Type("x");
  EXPECT_TRUE(field->caretVisible()) << "an edit shows the caret at once";
  field->gameObject()->SetActive(false);
  field->gameObject()->SetActive(true);
  EXPECT_FALSE(field->caretVisible()) << "a hidden field loses the focus";
}

TEST_F(InputFieldScene, AMultiLineFieldKeepsLineBreaksAndShowsTheCompositionUntilItIsCommitted) {
  field->multiLine = true;
  TouchField();
  Type("first line\nsecond\r\tpasted\x01");
  EXPECT_EQ(field->text(), "first line\nsecond pasted") << "a tab is a space, other control characters nothing";

  // Pinyin being composed shows after the text but is not part of it, and hides the placeholder.
  field->text("");
  Input::SetComposition("ni hao");
  app.RunFrame();
  EXPECT_EQ(field->textComponent->text, "ni hao");
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(field->placeholder->enabled());
  // Cleared before the committed text arrives, or the composed letters would still be shown behind
  // it.
  Input::SetComposition("");
  Type("\xE4\xBD\xA0\xE5\xA5\xBD");  // 你好, committed
  EXPECT_EQ(field->textComponent->text, "\xE4\xBD\xA0\xE5\xA5\xBD");
  EXPECT_EQ(field->text(), "\xE4\xBD\xA0\xE5\xA5\xBD");

  Input::SetComposition("ma");
  app.RunFrame();
  // The composition is still set while the focus goes away, so hiding it is up to the field.
  TouchElsewhere();
  EXPECT_EQ(field->textComponent->text, "\xE4\xBD\xA0\xE5\xA5\xBD") << "an unfocused field shows no composition";
  Input::SetComposition("");
}

TEST_F(InputFieldScene, TheFocusedFieldTellsWhereItIsOnScreenForAnInputMethod) {
  app.RunFrame();
  EXPECT_FALSE(Input::textInputArea().has_value());
  TouchField();
  app.RunFrame();
  ASSERT_TRUE(Input::textInputArea().has_value());
  // The canvas has the size of the screen, so its units equal pixels: 540 - 400 = 140 and 960 - 60
  // = 900.
  const Rect area = *Input::textInputArea();
  EXPECT_NEAR(area.x, 140, 0.5f);
  EXPECT_NEAR(area.y, 900, 0.5f);
  EXPECT_NEAR(area.width, 800, 0.5f);
  EXPECT_NEAR(area.height, 120, 0.5f);
  TouchElsewhere();
  app.RunFrame();
  EXPECT_FALSE(Input::textInputArea().has_value());
}
