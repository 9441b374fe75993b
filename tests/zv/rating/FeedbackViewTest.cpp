/*
 * Builds the feedback cards headlessly from a hand-filled style and checks the work of the style's
 * two callbacks. Both write into locals of the test: one fills a map from object name to caption
 * key, the other raises a counter. A single run then declines twice, first on the like card and
 * then on the form that this opens. The sound's receiver is destroyed between the two taps, so the
 * order of the steps carries the meaning.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "support/GameView.h"
#include "support/ScopedAppFolders.h"
#include "support/UiTaps.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"
#include "zv/rating/Feedback.h"
#include "zv/rating/FeedbackView.h"

using namespace Engine;
using ZV::Rate::Feedback;

namespace {

// The cards built from a style of the test's own, in a scene of nothing but the framework: every
// text gets its caption from the style, and every button plays the style's sound before it acts,
// for as long as the sound's receiver exists.
TEST(FeedbackView, TextsTakeTheStylesCaptionsAndButtonsItsSoundWhileItsReceiverLives) {
  ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  Application app{backend, folders.config()};
  Scene& scene = app.scene();
  // The style's callbacks hold references to this map and to the counter below, so both must live
  // as long as frames are run.
  std::map<std::string, std::string> captions;
  int sounds = 0;

  scene.BeginBuild();
  RectTransform* canvas = ::Test::BuildGameView(scene);
  scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
  scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
  GameObject* listener = scene.CreateGameObject("SoundReceiver");
  ZV::Rate::FeedbackStyle style;
  style.cardWidth = 940;
  style.margin = 48;
  style.bodyFontSize = 48;
  style.titleFontSize = 64;
  style.feedbackLimit = 10;
  // A button's caption is known by its button.
  style.caption = [&captions](Text* text, const char* key) {
    const GameObject* object = text->gameObject();
    // The buttons' texts share the object name "Caption", so they would overwrite one another
    // under one key. Going up to the parent files the text under "buttonLikeOK", for example,
    // while "containerLikeInfo" keeps its own name.
    if (object->name() == "Caption") object = object->transform()->parent()->gameObject();
    captions[object->name()] = key;
  };
  for (const ZV::Multilanguage::ColorType key :
       {ZV::Multilanguage::ColorType::Background, ZV::Multilanguage::ColorType::ButtonBackNo,
        ZV::Multilanguage::ColorType::ButtonBackOK, ZV::Multilanguage::ColorType::ButtonTextNo,
        ZV::Multilanguage::ColorType::ButtonTextOK, ZV::Multilanguage::ColorType::TextDefault})
    style.colors[key] = Color::White();
  // The sound is tied to the listener's transform, not to the cards, so the test can destroy the
  // one and keep the other.
  style.buttonSound = {listener->transform(), [&sounds] { ++sounds; }};
  Feedback* feedback = ZV::Rate::BuildFeedback(scene, canvas, style);
  Feedback::deviceid("device");
  Feedback::gameName("game");
  Feedback::language("en");
  Feedback::iOSappid("1");
  scene.EndBuild();
  app.RunFrame();

  const std::map<std::string, std::string> expected{{"containerLikeInfo", "ZVFB_LIKE_INFO"},
                                                    {"buttonLikeOK", "ZVFB_LIKE_OK"},
                                                    {"buttonLikeNo", "ZVFB_LIKE_NO"},
                                                    {"containerRateInfo", "ZVFB_RATE_INFO"},
                                                    {"buttonRateOK", "ZVFB_RATE_OK"},
                                                    {"buttonRateNo", "ZVFB_RATE_NO"},
                                                    {"containerFeedbackInfo", "ZVFB_FEEDBACK_INFO"},
                                                    {"buttonFeedbackOK", "ZVFB_FEEDBACK_OK"},
                                                    {"buttonFeedbackNo", "ZVFB_FEEDBACK_NO"},
                                                    {"Placeholder", "ZVFB_FEEDBACK_HINT"},
                                                    {"textFeedbackResult", "ZVFB_FEEDBACK_RESULT"}};
  // Comparing whole maps also catches a text that is missing or one too many, not just a wrong
  // key.
  EXPECT_EQ(captions, expected);

  feedback->Show();
  app.RunSeconds(1.0);
  // An assertion, because the checks after it mean nothing if the tap did not reach the button.
  ASSERT_TRUE(::Test::TapUi(app, "buttonLikeNo"));
  app.RunFrames(2);
  EXPECT_EQ(sounds, 1);
  app.RunSeconds(1.0);
  EXPECT_TRUE(feedback->containerFeedback->gameObject()->activeInHierarchy()) << "no to liking opens the form";

  // The frame after this lets the destruction take effect before the next tap.
  scene.Destroy(listener);
  app.RunFrame();
  ASSERT_TRUE(::Test::TapUi(app, "buttonFeedbackNo"));
  app.RunFrames(2);
  // The count stays at the 1 left by the first tap; a sound from this button would make it 2.
  EXPECT_EQ(sounds, 1) << "the sound's receiver is gone";
  app.RunSeconds(2.0);
  EXPECT_FALSE(feedback->mainContainer->activeSelf()) << "the button still acts";
}

}  // namespace
