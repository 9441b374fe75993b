#include "app/MainScene.h"

#include "app/AdsScene.h"
#include "app/AudioAndLanguageScene.h"
#include "app/SceneParts.h"
#include "app/Style.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"

using namespace Engine;

namespace {

// A cell: a sprite, a box the size of the sprite for taps, and the cell's state.
Prefab NumberItemTemplate(Scene& scene) {
  return {[&scene](Transform* parent) {
    GameObject* cell = scene.CreateGameObject("NumberItem", parent);
    cell->tag("NumberItem");
    cell->AddComponent<SpriteRenderer>()->sortingOrder = 1;
    cell->AddComponent<BoxCollider2D>();
    cell->AddComponent<NumberItem>();
    // The empty tile under the cell, so the board reads as a board while the cell shows nothing.
    auto* slot = scene.CreateGameObject("Slot", cell->transform())->AddComponent<SpriteRenderer>();
    slot->sprite = Resources::Load<Sprite>("Images/menu_back_white");
    slot->color = Style::PANEL;
    return cell;
  }};
}

void BuildBoard(Scene& scene, RectTransform* canvas) {
  GameObject* progress = scene.CreateUIObject("PanelLevelProgress", canvas);
  RectTransform* progressRect = progress->rectTransform();
  progressRect->anchorMin = {0, 1};
  progressRect->anchorMax = {1, 1};
  progressRect->pivot = {0.5f, 1};
  progressRect->sizeDelta = {-2 * Style::MARGIN, Style::PROGRESS_HEIGHT};
  progressRect->anchoredPosition = {0, -(Style::TOP_BAR_HEIGHT - Style::PROGRESS_HEIGHT - Style::SPACING)};
  auto* row = progress->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 8;
  row->childControlWidth = row->childControlHeight = true;
  row->childForceExpandWidth = row->childForceExpandHeight = true;

  // The board spreads its cells over BORDER_SCALE_FACTOR times the game area, so the area is the band
  // between the bars shrunk by that factor about its centre: the cells then stay inside the band.
  GameObject* band = scene.CreateUIObject("BoardBand", canvas);
  band->rectTransform()->Stretch(Style::MARGIN, Style::BOTTOM_BAR_HEIGHT, Style::MARGIN, Style::TOP_BAR_HEIGHT);
  GameObject* area = scene.CreateUIObject("GameArea", band->transform());
  area->tag("GameAreaRect");
  const float inset = (1 - 1 / GameController::BORDER_SCALE_FACTOR) / 2;
  RectTransform* areaRect = area->rectTransform();
  areaRect->anchorMin = {inset, inset};
  areaRect->anchorMax = {1 - inset, 1 - inset};
  areaRect->sizeDelta = {0, 0};

  GameObject* board = scene.CreateGameObject("GameController");
  auto* game = board->AddComponent<GameController>();
  GameObject* background = scene.CreateGameObject("Background", board->transform());
  game->background = background->AddComponent<SpriteRenderer>();
  game->background->sprite = Resources::Load<Sprite>("Images/menu_back_white");
  game->templateNumberItem = NumberItemTemplate(scene);
  game->panelLevelProgress = progressRect;

  scene.CreateGameObject("InputController")->AddComponent<InputController>();
}

}  // namespace

void BuildMainScene(Scene& scene, const std::optional<AdSimulation>& ads) {
  scene.BeginBuild();
  Camera* camera = BuildCamera(scene);
  RectTransform* canvas = BuildCanvas(scene, camera);
  // Every screen lives inside the safe area, clear of notches and of the banner's strip.
  RectTransform* ui = BuildSafeArea(scene, canvas);
  scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
  scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

  // Creation order is the order of Awake: the canvas is measured before anything converts units.
  scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
  scene.CreateGameObject("GameParams")->AddComponent<GameParams>();
  scene.CreateGameObject("ImageOnMemory")->AddComponent<ImageOnMemory>();
  // The progress file is loaded before the progress model reads it at creation.
  scene.CreateGameObject("GameProgress")->AddComponent<ZV::Progress::GameProgress>();
  scene.CreateGameObject("ProgressManager")->AddComponent<ProgressManager>();
  BuildAudioAndLanguage(scene);
  scene.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  BuildAds(scene, camera, ads);
  BuildBoard(scene, ui);
  scene.CreateGameObject("MenuController")->AddComponent<MenuController>();
  scene.CreateGameObject("PanelLevelStart")->AddComponent<PanelLevelStart>();
  scene.CreateGameObject("PanelChapterEnd")->AddComponent<PanelChapterEnd>();
  scene.CreateGameObject("PanelEarnedNuts")->AddComponent<PanelEarnedNuts>();
  scene.EndBuild();
}
