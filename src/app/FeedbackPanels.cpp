/*
 * Creates the feedback manager's object, fills a style with the game's sizes, sprites, colours,
 * captions and button sound, and has BuildFeedback make the panels from it. It then sets the
 * device, game, language and store values through Feedback's static setters and returns the built
 * component.
 */
#include "app/FeedbackPanels.h"

#include "app/Style.h"
#include "app/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/services/AppIdentity.h"
#include "game/audio/AudioManager.h"
#include "game/feedback/FeedbackManager.h"
#include "zv/rating/Feedback.h"
#include "zv/rating/FeedbackView.h"

using namespace Engine;
using namespace UiParts;
using ZV::Multilanguage::ColorType;
using ZV::Rate::Feedback;

Feedback* BuildFeedbackPanels(Scene& scene, RectTransform* ui) {
  scene.CreateGameObject("FeedbackManager")->AddComponent<FeedbackManager>();
  ZV::Rate::FeedbackStyle style;
  style.cardWidth = Style::CARD_WIDTH;
  style.margin = Style::MARGIN;
  style.bodyFontSize = Style::BODY;
  style.titleFontSize = Style::TITLE;
  style.feedbackLimit = 1000;
  style.cardSprite = Art("Images/panel_back");
  style.buttonSprite = Art("Images/button_shaded");
  style.inputColor = Style::BACKGROUND;
  style.placeholderColor = Style::PLACEHOLDER;
  // ContrastLook reads the ButtonBackNo and ButtonTextNo colours back through Feedback::GetColor
  // and swaps them in high contrast.
  style.colors = {{ColorType::Background, Style::PANEL},    {ColorType::ButtonBackNo, Style::DECLINE_BACK},
                  {ColorType::ButtonBackOK, Style::ACCENT}, {ColorType::ButtonTextNo, Style::DECLINE_TEXT},
                  {ColorType::ButtonTextOK, {1, 1, 1, 1}},  {ColorType::TextDefault, {1, 1, 1, 1}}};
  style.caption = [](Text* text, const char* key) { Caption(text, key); };
  AudioManager* audio = AudioManager::Instance();
  // The sound is a pair of the audio manager and a lambda holding the same pointer, looked up once
  // while the panels are built.
  style.buttonSound = {audio, [audio] { audio->playButtonBlip(); }};
  // The style has to be complete by this call.
  Feedback* feedback = ZV::Rate::BuildFeedback(scene, ui, style);

  // As the menu's set-up gives them.
  Feedback::deviceid(AppIdentity::deviceUniqueIdentifier());
  Feedback::gameName(AppIdentity::productName());
  // Set to English whatever language the player has chosen.
  Feedback::language("en");
  Feedback::iOSappid(AppIdentity::otherStoreAppId());
  return feedback;
}
