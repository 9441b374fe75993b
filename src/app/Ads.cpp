/*
 * Builds the ad side of a scene as two objects: the network, given its simulation, camera, scale
 * reference and sprites, and then the controller. The returned network lets the caller connect
 * other parts to it.
 */
#include "app/Ads.h"

#include "app/View.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsController.h"

using namespace Engine;

SimulatedAdNetwork* BuildAds(Scene& scene, const View& view, const std::optional<AdSimulation>& simulation) {
  // The network exists before the controller, which initialises it when it wakes.
  auto* network = scene.CreateGameObject("SimulatedAdNetwork")->AddComponent<SimulatedAdNetwork>();
  // A simulation passed in replaces the settings entry as a whole; the two are not merged field by
  // field.
  network->simulation = simulation ? *simulation : AdSimulation::FromSettings(SettingsStore::Main());
  network->worldCamera = view.camera;
  // A view without a canvas leaves scaleAs at the component's own default.
  if (view.canvas) network->scaleAs = view.canvas->GetComponent<Canvas>();
  network->closeSprite = Resources::Load<Sprite>("Images/button_close");
  network->cardSprite = Resources::Load<Sprite>("Images/panel_back");
  Log::Info("Ads come from the simulated ad network: {}", network->simulation.ToString());

  scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
  return network;
}
