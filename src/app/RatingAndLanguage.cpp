#include "app/RatingAndLanguage.h"

#include "app/FeedbackPanels.h"
#include "app/LanguagePanel.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/feedback/FeedbackManager.h"

using namespace Engine;

ZV::Rate::Feedback* BuildRatingAndLanguage(Scene& scene, RectTransform* ui, Transform* languageButtonParent) {
  scene.CreateGameObject("FeedbackManager")->AddComponent<FeedbackManager>();
  ZV::Rate::Feedback* feedback = BuildFeedbackPanels(scene, ui);
  BuildLanguagePanel(scene, ui);
  BuildLanguageButton(scene, languageButtonParent);
  return feedback;
}
