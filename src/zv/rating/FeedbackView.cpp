/*
 * Builds the like, rate and feedback cards as scene objects and returns the Feedback component
 * that answers their buttons. That component is created first, because the cards' tap handlers
 * call into it. One shared recipe then makes the three cards, and the third also gets a text box
 * and a result message of the same size in the same place. The helpers hand back small structs of
 * raw pointers to what they made, and the last step copies these into the component's fields.
 */
#include "zv/rating/FeedbackView.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using namespace Engine::UiBuild;

namespace ZV::Rate {
namespace {

// Places the buttons above a card's bottom edge and also sets how much height is left for the
// form's text box, so both follow when it changes.
constexpr float BUTTON_HEIGHT = 140;

// Leaves the string and the colour alone; fixed texts get their string afterwards through
// style.caption.
Text* AddText(GameObject* object, float size, FontStyle style = FontStyle::Normal,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->fontStyle = style;
  text->alignment = alignment;
  return text;
}

// The parts of a finished button that Feedback keeps. The Button component is not among them, as
// its listener is already attached by then.
struct PillButton {
  Image* image = nullptr;
  Text* caption = nullptr;
};

// Every button sounds when it acts. `receiver` is what onTap calls.
PillButton Pill(Scene& scene, std::string name, Transform* parent, const FeedbackStyle& style, Vector2 size, float x,
                float y, const char* key, const Object* receiver, std::function<void()> onTap) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  // The caption stays null until the label object below exists.
  PillButton pill{AddSliced(object, style.buttonSprite), nullptr};
  // The listener holds its own copies of the sound and the action, so a later tap does not depend
  // on `style`, which is just a reference here. The sound starts before the action runs.
  object->AddComponent<Button>()->AddListener(receiver, [sound = style.buttonSound, onTap = std::move(onTap)] {
    sound();
    onTap();
  });
  GameObject* label = Node(scene, "Caption", object->transform());
  label->rectTransform()->Stretch(16, 8, 16, 8);
  pill.caption = AddText(label, style.bodyFontSize * 0.9f, FontStyle::Bold);
  style.caption(pill.caption, key);
  return pill;
}

// A card of the feedback sequence: background, a message at the top and two buttons at the bottom.
struct Card {
  // On the same object as the background; the form hangs its text box and result message under it.
  RectTransform* container = nullptr;
  Image* background = nullptr;
  Text* info = nullptr;
  PillButton ok;
  PillButton no;
};

// BuildFeedback fills this by position, so the order of the fields matters: two swapped strings
// would still compile.
struct CardText {
  const char* name;
  float height;
  float infoHeight;
  const char* infoKey;
  const char* okName;
  const char* okKey;
  const char* noName;
  const char* noKey;
};

// Both buttons call `receiver`.
Card MakeCard(Scene& scene, Transform* parent, const FeedbackStyle& style, const CardText& text, const Object* receiver,
              std::function<void()> onOk, std::function<void()> onNo) {
  Card card;
  const float width = style.cardWidth;
  const float margin = style.margin;
  GameObject* object = Node(scene, text.name, parent);
  object->rectTransform()->Place({0.5f, 0.5f}, {width, text.height});
  object->AddComponent<ScaleToFit>();
  card.container = object->rectTransform();
  card.background = AddSliced(object, style.cardSprite);
  GameObject* info = Node(scene, std::string(text.name) + "Info", object->transform());
  FromTop(info, {width - 2 * margin, text.infoHeight}, 0, margin);
  card.info = AddText(info, style.titleFontSize * 0.75f);
  style.caption(card.info, text.infoKey);
  // Three margins are taken off: one at each side and one between the buttons. With a width of 900
  // and a margin of 40, each button is 390 wide and its centre lies 215 from the middle, so the
  // right one spans 20 to 410 and leaves 40 to the card's edge at 450.
  const float buttonWidth = (width - 3 * margin) / 2;
  // Measured from the card's top: a height of 520 with a margin of 40 gives 340, so the button
  // ends at 480, one margin above the bottom.
  const float buttonY = text.height - margin - BUTTON_HEIGHT;
  const float offset = (buttonWidth + margin) / 2;
  card.no = Pill(scene, text.noName, object->transform(), style, {buttonWidth, BUTTON_HEIGHT}, -offset, buttonY,
                 text.noKey, receiver, std::move(onNo));
  card.ok = Pill(scene, text.okName, object->transform(), style, {buttonWidth, BUTTON_HEIGHT}, offset, buttonY,
                 text.okKey, receiver, std::move(onOk));
  return card;
}

}  // namespace

Feedback* BuildFeedback(Scene& scene, RectTransform* parent, const FeedbackStyle& style) {
  GameObject* root = Node(scene, "Feedback", parent);
  root->rectTransform()->Stretch();
  // Must exist before the cards are made: every handler below captures this pointer, and it is
  // also passed as the receiver.
  auto* feedback = root->AddComponent<Feedback>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  feedback->mainContainer = container;
  // The dimmer reaches past the safe area to the screen's edges and takes every touch.
  GameObject* dimmer = Node(scene, "imageBackground", container->transform());
  dimmer->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  feedback->imageBackground = AddSliced(dimmer, nullptr, Color::Clear());

  GameObject* room = Node(scene, "Room", container->transform());
  // The cards are centred in this room rather than in the whole container, so a clearance of 100
  // moves their centre down by 50.
  room->rectTransform()->Stretch(0, 0, 0, style.topClearance);
  Transform* panels = room->transform();
  const Card like = MakeCard(
      scene, panels, style,
      {"containerLike", 520, 260, "ZVFB_LIKE_INFO", "buttonLikeOK", "ZVFB_LIKE_OK", "buttonLikeNo", "ZVFB_LIKE_NO"},
      feedback, [feedback] { feedback->UserTappedLikeOK(); }, [feedback] { feedback->UserTappedLikeCancel(); });
  const Card rate = MakeCard(
      scene, panels, style,
      {"containerRate", 640, 380, "ZVFB_RATE_INFO", "buttonRateOK", "ZVFB_RATE_OK", "buttonRateNo", "ZVFB_RATE_NO"},
      feedback, [feedback] { feedback->UserTappedRateOK(); }, [feedback] { feedback->UserTappedRateCancel(); });
  // Named because the text box below is sized from the same two numbers as the card.
  constexpr float FEEDBACK_HEIGHT = 1060;
  constexpr float FEEDBACK_INFO_HEIGHT = 200;
  const Card form = MakeCard(
      scene, panels, style,
      {"containerFeedback", FEEDBACK_HEIGHT, FEEDBACK_INFO_HEIGHT, "ZVFB_FEEDBACK_INFO", "buttonFeedbackOK",
       "ZVFB_FEEDBACK_OK", "buttonFeedbackNo", "ZVFB_FEEDBACK_NO"},
      feedback, [feedback] { feedback->UserTappedFeedbackOK(); }, [feedback] { feedback->UserTappedFeedbackCancel(); });

  // The form: a dark box that takes the text, and the thank-you message shown in its place.
  const float margin = style.margin;
  // The four margins lie above the message, between message and box, between box and buttons, and
  // below the buttons. With a margin of 40 the box is 560 high and runs from 280 to 840, and the
  // buttons start at 880.
  const Vector2 boxSize{style.cardWidth - 2 * margin,
                        FEEDBACK_HEIGHT - FEEDBACK_INFO_HEIGHT - BUTTON_HEIGHT - 4 * margin};
  GameObject* box = Node(scene, "inputFeedback", form.container);
  FromTop(box, boxSize, 0, FEEDBACK_INFO_HEIGHT + 2 * margin);
  AddSliced(box, style.buttonSprite, style.inputColor);
  auto* input = box->AddComponent<InputField>();
  input->characterLimit = style.feedbackLimit;
  input->multiLine = true;
  // A long text scrolls inside the box's margins: what is being typed stays in view, the rest is cut.
  GameObject* view = Node(scene, "Viewport", box->transform());
  view->rectTransform()->Stretch(28, 20, 28, 20);
  view->AddComponent<RectMask2D>();
  GameObject* typed = Node(scene, "Text", view->transform());
  typed->rectTransform()->Stretch();
  input->textComponent = AddText(typed, style.bodyFontSize * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  input->textComponent->overflow = TextOverflow::KeepEnd;
  GameObject* hint = Node(scene, "Placeholder", box->transform());
  // The same insets, font size and alignment as the typed text, so the hint stands where typing
  // will begin.
  hint->rectTransform()->Stretch(28, 20, 28, 20);
  Text* placeholder = AddText(hint, style.bodyFontSize * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  placeholder->color = style.placeholderColor;
  style.caption(placeholder, "ZVFB_FEEDBACK_HINT");
  input->placeholder = placeholder;
  GameObject* result = Node(scene, "textFeedbackResult", form.container);
  FromTop(result, boxSize, 0, FEEDBACK_INFO_HEIGHT + 2 * margin);
  Text* resultText = AddText(result, style.titleFontSize * 0.75f);
  style.caption(resultText, "ZVFB_FEEDBACK_RESULT");

  feedback->containerLike = like.container;
  feedback->containerRate = rate.container;
  feedback->containerFeedback = form.container;
  feedback->backgroundPanelLike = like.background;
  feedback->backgroundPanelRate = rate.background;
  feedback->backgroundPanelFeedback = form.background;
  feedback->textLikeInfo = like.info;
  feedback->textRateInfo = rate.info;
  feedback->textFeedbackInfo = form.info;
  feedback->textFeedbackResult = resultText;
  feedback->buttonLikeOK = like.ok.image;
  feedback->buttonLikeNo = like.no.image;
  feedback->buttonRateOK = rate.ok.image;
  feedback->buttonRateNo = rate.no.image;
  feedback->buttonFeedbackOK = form.ok.image;
  feedback->buttonFeedbackNo = form.no.image;
  feedback->textLikeOK = like.ok.caption;
  feedback->textLikeNo = like.no.caption;
  feedback->textRateOK = rate.ok.caption;
  feedback->textRateNo = rate.no.caption;
  feedback->textFeedbackOK = form.ok.caption;
  feedback->textFeedbackNo = form.no.caption;
  feedback->inputFeedback = input;
  // The setter is static, so the colours go to the Feedback class and not to this one instance.
  for (const auto& [key, color] : style.colors) Feedback::SetColorForKey(key, color);
  return feedback;
}

}  // namespace ZV::Rate
