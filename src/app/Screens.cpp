/*
 * Builds the UI in drawing order, since an object created later under the same parent draws over
 * the earlier ones: the menu, the stretched node holding six panels, the hazelnut flight, the
 * counter and the reward effects. What the builders return is then wired together: the menu takes
 * the counter's icon and text, and the layout takes the rectangles it arranges. Where no direct
 * pointer exists, a container is reached as the parent of a known child.
 */
#include "app/Screens.h"

#include "app/ChapterEndPanel.h"
#include "app/ConfirmPanel.h"
#include "app/HazelnutCounter.h"
#include "app/HazelnutFlight.h"
#include "app/LevelStartPanel.h"
#include "app/MenuScreen.h"
#include "app/NeedNutsPanel.h"
#include "app/PausePanel.h"
#include "app/RetryPanel.h"
#include "app/RewardEffectsView.h"
#include "app/ScreenLayout.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelEarnedNuts.h"

using namespace Engine;

namespace {

// Null when the component's object is a root or its parent is a plain Transform. The component
// itself must not be null.
RectTransform* ParentRect(const Component* component) {
  return dynamic_cast<RectTransform*>(component->transform()->parent());
}

}  // namespace

MenuController* BuildScreens(Scene& scene, RectTransform* ui) {
  MenuController* menu = BuildMenu(scene, ui);
  // The panels share one rectangle below the counter, so the balance they speak of stays in view.
  GameObject* panels = scene.CreateUIObject("Panels", ui);
  panels->rectTransform()->Stretch();
  BuildPause(scene, panels->transform());
  BuildLevelStart(scene, panels->transform());
  BuildChapterEnd(scene, panels->transform());
  BuildRetry(scene, panels->transform());
  BuildNeedNuts(scene, panels->transform());
  BuildConfirm(scene, panels->transform());
  // After the panels so both draw over them: the flight first, then the counter it lands on.
  PanelEarnedNuts* flight = BuildHazelnutFlight(scene, ui);
  const HazelnutCounter counter = BuildHazelnutCounter(scene, ui);
  // These two must be set before the reward effects and the layout are built, because both calls
  // below read the counter back through the menu.
  menu->imageHazelnut = counter.icon;
  menu->textHazelnuts = counter.balance;
  BuildRewardEffects(scene, ui, ParentRect(menu->imageHazelnut), menu->textHazelnuts->rectTransform());

  GameObject* layoutObject = scene.CreateUIObject("ScreenLayout", ui);
  layoutObject->rectTransform()->Stretch();
  auto* layout = layoutObject->AddComponent<ScreenLayout>();
  layout->containerLevels = menu->containerLevels;
  layout->topRight = ParentRect(menu->buttonAddRewardedAds);
  layout->buttonBar = ParentRect(menu->buttonSound);
  layout->counter = ParentRect(menu->imageHazelnut);
  layout->panels = panels->rectTransform();
  // The wordmark is optional: without an object of that name the layout's field keeps its default.
  if (GameObject* brand = scene.Find("Wordmark")) layout->wordmark = brand->rectTransform();
  layout->flightStart = flight->pos1;
  layout->flight = flight;
  return menu;
}
