#include "app/RatingAndLanguage.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/LanguagePanel.h"
#include "app/LocalizedCaption.h"
#include "app/Style.h"
#include "app/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/services/AppIdentity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/feedback/FeedbackManager.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using namespace UiParts;
using ZV::Multilanguage::ColorType;
using ZV::Rate::Feedback;

namespace {

constexpr float BODY = 48;
constexpr float TITLE = 64;
constexpr float CARD_WIDTH = 940;
constexpr float FEEDBACK_LIMIT = 1000;
// The panels keep clear of the banner strip at the top of the screen.
constexpr float BANNER_CLEARANCE = 170;

Text* AddText(GameObject* object, float size, FontStyle style = FontStyle::Normal,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->fontStyle = style;
  text->alignment = alignment;
  return text;
}

// Every button blips when it acts, as the game's other buttons do. `receiver` is what onTap calls.
Button* Tappable(GameObject* object, const Object* receiver, std::function<void()> onTap) {
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, [onTap = std::move(onTap)] {
    AudioManager::Instance()->playButtonBlip();
    onTap();
  });
  return button;
}

struct PillButton {
  Image* image = nullptr;
  Text* caption = nullptr;
};

PillButton Pill(Scene& scene, std::string name, Transform* parent, Vector2 size, float x, float y, const char* key,
                const Object* receiver, std::function<void()> onTap) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  PillButton pill{AddSliced(object, Art("Images/button_back")), nullptr};
  Tappable(object, receiver, std::move(onTap));
  GameObject* label = Node(scene, "Caption", object->transform());
  label->rectTransform()->Stretch(16, 8, 16, 8);
  pill.caption = AddText(label, BODY * 0.9f, FontStyle::Bold);
  Caption(pill.caption, key);
  return pill;
}

// A card of the feedback sequence: background, a message at the top and two buttons at the bottom.
struct Card {
  RectTransform* container = nullptr;
  Image* background = nullptr;
  Text* info = nullptr;
  PillButton ok;
  PillButton no;
};

// Both buttons call `receiver`.
Card MakeCard(Scene& scene, const char* name, Transform* parent, const Object* receiver, float height, float infoHeight,
              const char* infoKey, const char* okName, const char* okKey, std::function<void()> onOk,
              const char* noName, const char* noKey, std::function<void()> onNo) {
  Card card;
  GameObject* object = Node(scene, name, parent);
  object->rectTransform()->Place({0.5f, 0.5f}, {CARD_WIDTH, height});
  object->AddComponent<ScaleToFit>();
  card.container = object->rectTransform();
  card.background = AddSliced(object, Art("Images/panel_back"));
  GameObject* info = Node(scene, std::string(name) + "Info", object->transform());
  FromTop(info, {CARD_WIDTH - 2 * Style::MARGIN, infoHeight}, 0, Style::MARGIN);
  card.info = AddText(info, TITLE * 0.75f);
  Caption(card.info, infoKey);
  const float buttonWidth = (CARD_WIDTH - 3 * Style::MARGIN) / 2;
  const float buttonY = height - Style::MARGIN - 140;
  const float offset = (buttonWidth + Style::MARGIN) / 2;
  card.no =
      Pill(scene, noName, object->transform(), {buttonWidth, 140}, -offset, buttonY, noKey, receiver, std::move(onNo));
  card.ok =
      Pill(scene, okName, object->transform(), {buttonWidth, 140}, offset, buttonY, okKey, receiver, std::move(onOk));
  return card;
}

Feedback* BuildFeedback(Scene& scene, RectTransform* ui) {
  GameObject* root = Node(scene, "Feedback", ui);
  root->rectTransform()->Stretch();
  auto* feedback = root->AddComponent<Feedback>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  feedback->mainContainer = container;
  // The dimmer reaches past the safe area to the screen's edges and takes every touch.
  GameObject* dimmer = Node(scene, "imageBackground", container->transform());
  dimmer->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  feedback->imageBackground = AddSliced(dimmer, nullptr, Color::Clear());

  GameObject* room = Node(scene, "Room", container->transform());
  room->rectTransform()->Stretch(0, 0, 0, BANNER_CLEARANCE);
  Transform* panels = room->transform();
  const Card like = MakeCard(
      scene, "containerLike", panels, feedback, 520, 260, "ZVFB_LIKE_INFO", "buttonLikeOK", "ZVFB_LIKE_OK",
      [feedback] { feedback->UserTappedLikeOK(); }, "buttonLikeNo", "ZVFB_LIKE_NO",
      [feedback] { feedback->UserTappedLikeCancel(); });
  const Card rate = MakeCard(
      scene, "containerRate", panels, feedback, 640, 380, "ZVFB_RATE_INFO", "buttonRateOK", "ZVFB_RATE_OK",
      [feedback] { feedback->UserTappedRateOK(); }, "buttonRateNo", "ZVFB_RATE_NO",
      [feedback] { feedback->UserTappedRateCancel(); });
  constexpr float FEEDBACK_HEIGHT = 1060;
  const Card form = MakeCard(
      scene, "containerFeedback", panels, feedback, FEEDBACK_HEIGHT, 200, "ZVFB_FEEDBACK_INFO", "buttonFeedbackOK",
      "ZVFB_FEEDBACK_OK", [feedback] { feedback->UserTappedFeedbackOK(); }, "buttonFeedbackNo", "ZVFB_FEEDBACK_NO",
      [feedback] { feedback->UserTappedFeedbackCancel(); });

  // The form: a dark box that takes the text, and the thank-you message shown in its place.
  const Vector2 boxSize{CARD_WIDTH - 2 * Style::MARGIN, FEEDBACK_HEIGHT - 200 - 140 - 4 * Style::MARGIN};
  GameObject* box = Node(scene, "inputFeedback", form.container);
  FromTop(box, boxSize, 0, 200 + 2 * Style::MARGIN);
  AddSliced(box, Art("Images/button_back"), Color{0.12f, 0.12f, 0.13f, 1});
  auto* input = box->AddComponent<InputField>();
  input->characterLimit = static_cast<int>(FEEDBACK_LIMIT);
  input->multiLine = true;
  GameObject* typed = Node(scene, "Text", box->transform());
  typed->rectTransform()->Stretch(28, 20, 28, 20);
  input->textComponent = AddText(typed, BODY * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  GameObject* hint = Node(scene, "Placeholder", box->transform());
  hint->rectTransform()->Stretch(28, 20, 28, 20);
  Text* placeholder = AddText(hint, BODY * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  placeholder->color = Color{0.55f, 0.55f, 0.6f, 1};
  Caption(placeholder, "ZVFB_FEEDBACK_HINT");
  input->placeholder = placeholder;
  GameObject* result = Node(scene, "textFeedbackResult", form.container);
  FromTop(result, boxSize, 0, 200 + 2 * Style::MARGIN);
  Text* resultText = AddText(result, TITLE * 0.75f);
  Caption(resultText, "ZVFB_FEEDBACK_RESULT");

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

  // As the menu's set-up gives them.
  Feedback::deviceid(AppIdentity::deviceUniqueIdentifier());
  Feedback::gameName(AppIdentity::productName());
  Feedback::language("en");
  Feedback::iOSappid(AppIdentity::otherStoreAppId());
  Feedback::SetColorForKey(ColorType::Background, {0.2f, 0.2f, 0.2f, 1});
  Feedback::SetColorForKey(ColorType::ButtonBackNo, {0.4f, 0.4f, 0.4f, 1});
  Feedback::SetColorForKey(ColorType::ButtonBackOK, {0.3f, 0.3f, 0.7f, 1});
  Feedback::SetColorForKey(ColorType::ButtonTextNo, {0.8f, 0.8f, 0.8f, 1});
  Feedback::SetColorForKey(ColorType::ButtonTextOK, {1, 1, 1, 1});
  Feedback::SetColorForKey(ColorType::TextDefault, {1, 1, 1, 1});
  return feedback;
}

}  // namespace

ZV::Rate::Feedback* BuildRatingAndLanguage(Scene& scene, RectTransform* ui, Transform* languageButtonParent) {
  scene.CreateGameObject("FeedbackManager")->AddComponent<FeedbackManager>();
  Feedback* feedback = BuildFeedback(scene, ui);
  BuildLanguagePanel(scene, ui);
  BuildLanguageButton(scene, languageButtonParent);
  return feedback;
}
