#include "app/MainScene.h"

#include "app/Ads.h"
#include "app/BannerStrip.h"
#include "app/Board.h"
#include "app/Catalogue.h"
#include "app/ContrastLook.h"
#include "app/FeedbackPanels.h"
#include "app/LanguagePanel.h"
#include "app/SafeArea.h"
#include "app/Screens.h"
#include "app/Services.h"
#include "app/SettingsPanel.h"
#include "app/StatisticsPanel.h"
#include "app/View.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/progress/HistoryManager.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/ScreenAnnouncer.h"
#include "game/settings/PlayerSettings.h"
#include "zv/events/EventManager.h"
#include "zv/gamelist/ZVGameList.h"
#include "zv/gameprogress/GameProgress.h"

using namespace Engine;

ProgressObjects BuildProgress(Scene& scene) {
  // The model reads the store when it wakes, so the store is made, and loads its file, first.
  auto* store = scene.CreateGameObject("GameProgress")->AddComponent<ZV::Progress::GameProgress>();
  auto* model = scene.CreateGameObject("ProgressManager")->AddComponent<ProgressManager>();
  // Beside the progress file, and written only by the instance that holds its lock.
  scene.CreateGameObject("HistoryManager")->AddComponent<HistoryManager>();
  return {store, model};
}

void BuildMainScene(Scene& scene, const std::optional<AdSimulation>& ads) {
  // Objects wake in the order they are made here; each step takes what it needs awake before it.
  scene.BeginBuild();
  const View view = BuildView(scene);
  RectTransform* ui = BuildSafeArea(scene, view.canvas);
  scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
  scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  const CanvasMeasures measures = BuildCanvasMeasures(scene, view);
  scene.CreateGameObject("ImageOnMemory")->AddComponent<ImageOnMemory>();
  BuildProgress(scene);
  BuildServices(scene);
  // The player's settings apply before anything is drawn.
  scene.CreateGameObject("PlayerSettings")->AddComponent<PlayerSettings>();
  ui->GetComponent<BannerStrip>()->network = BuildAds(scene, view, ads);
  BuildBoard(scene, ui, measures);
  MenuController* menu = BuildScreens(scene, ui);
  scene.CreateGameObject("ZVGameList")->AddComponent<ZV::GameList::ZVGameList>();
  menu->panelZVGameList = BuildCatalogue(scene, ui);
  menu->feedbackPanel = BuildFeedbackPanels(scene, ui);
  menu->panelSettings = BuildSettings(scene, ui);
  BuildLanguagePanel(scene, ui);
  // Over the menu's panels; its button goes before the flag.
  BuildStatistics(scene, ui, menu->buttonSound->transform()->parent());
  scene.CreateGameObject("ContrastLook")->AddComponent<ContrastLook>();
  scene.CreateGameObject("ScreenAnnouncer")->AddComponent<ScreenAnnouncer>();
  // The flag goes last in the menu's row of buttons, so it hides with the menu.
  BuildLanguageButton(scene, menu->buttonSound->transform()->parent());
  scene.EndBuild();
}

void BuildHeadlessScene(Scene& scene, const std::optional<AdSimulation>& ads) {
  BuildMainScene(scene, ads);
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
}
