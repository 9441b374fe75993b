/*
 * Builds the parts of the scene that ads rely on, and reads a safe area from text. The safe area's
 * rectangle is returned so that screens can be placed under it, while a separate controller object
 * gets a pointer to its component. The ad network is created and configured before the ad
 * controller is added. The parser touches no scene: it gives back either a rectangle or an error
 * text.
 */
#include "app/AdsScene.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/services/SettingsStore.h"
#include "game/ads/AdsController.h"
#include "game/ads/SafeAreaController.h"
#include "zv/utility/SafeArea.h"

using namespace Engine;

RectTransform* BuildSafeArea(Scene& scene, RectTransform* canvas) {
  // The controller must know its safe area before it wakes, also when the scene is already running.
  const bool ownBuild = !scene.building();
  // Inside a caller's build the caller ends it; a second begin and end here would not be ours to
  // make.
  if (ownBuild) scene.BeginBuild();
  GameObject* root = scene.CreateUIObject("SafeArea", canvas);
  root->rectTransform()->Stretch();
  auto* safeArea = root->AddComponent<ZV::Utility::SafeArea>();
  safeArea->adsEnabled = true;
  scene.CreateGameObject("SafeAreaController")->AddComponent<SafeAreaController>()->safeArea = safeArea;
  if (ownBuild) scene.EndBuild();
  return root->rectTransform();
}

void BuildAds(Scene& scene, Camera* camera, const std::optional<AdSimulation>& simulation) {
  auto* network = scene.CreateGameObject("SimulatedAdNetwork")->AddComponent<SimulatedAdNetwork>();
  network->simulation = simulation ? *simulation : AdSimulation::FromSettings(SettingsStore::Main());
  network->worldCamera = camera;
  network->closeSprite = Resources::Load<Sprite>("Images/button_close");
  network->cardSprite = Resources::Load<Sprite>("Images/panel_back");
  Log::Info("Ads come from the simulated ad network: {}", network->simulation.ToString());

  scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
}

std::optional<Rect> ParseSafeArea(std::string_view text, std::string& error) {
  float values[4] = {0, 0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The last item takes all the remaining text, so a fifth number is caught: "1,2,3,4,5" leaves
    // "4,5", where parsing stops at the comma. A missing comma gives an empty item, which is
    // refused before start is moved.
    const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    const std::string_view item =
        comma == std::string_view::npos ? std::string_view() : text.substr(start, comma - start);
    const auto [at, failure] = std::from_chars(item.data(), item.data() + item.size(), values[i]);
    // The whole item must be used up, so "10px" fails, and the finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (item.empty() || failure != std::errc() || at != item.data() + item.size() || !std::isfinite(values[i]) ||
        values[i] < 0 || values[i] > 16384) {
      error = fmt::format("bad --safe-area '{}': expected x,y,w,h in pixels, e.g. 0,0,1080,1800", text);
      return std::nullopt;
    }
    start = comma + 1;
  }
  // Zero passes the loop because x and y may be 0, so "0,0,0,1800" is refused only here.
  if (values[2] <= 0 || values[3] <= 0) {
    error = fmt::format("bad --safe-area '{}': the width and height must be above 0", text);
    return std::nullopt;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}
