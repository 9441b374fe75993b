/*
 * Nests two stretched rectangles, the outer one carrying the SafeArea component and the inner one
 * the BannerStrip, and returns the inner one so that screens placed under it follow both.
 */
#include "app/SafeArea.h"

#include "app/BannerStrip.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/ads/SafeAreaController.h"
#include "zv/utility/SafeArea.h"

using namespace Engine;

RectTransform* BuildSafeArea(Scene& scene, RectTransform* canvas) {
  // The controller must know its safe area before it wakes, also when the scene is already running.
  const bool ownBuild = !scene.building();
  if (ownBuild) scene.BeginBuild();
  GameObject* root = scene.CreateUIObject("SafeArea", canvas);
  root->rectTransform()->Stretch();
  auto* safeArea = root->AddComponent<ZV::Utility::SafeArea>();
  safeArea->adsEnabled = true;
  scene.CreateGameObject("SafeAreaController")->AddComponent<SafeAreaController>()->safeArea = safeArea;
  GameObject* screens = scene.CreateUIObject("Screens", root->transform());
  screens->rectTransform()->Stretch();
  screens->AddComponent<BannerStrip>();
  // A build that the caller opened stays open, for the caller to end.
  if (ownBuild) scene.EndBuild();
  return screens->rectTransform();
}
