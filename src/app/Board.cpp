#include "app/Board.h"

#include "app/ScreenShapeFollower.h"
#include "app/Style.h"
#include "app/View.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/gameplay/BoardFeedback.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/NumberItem.h"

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
    slot->sprite = Resources::Load<Sprite>("Images/slot_back");
    slot->color = Style::SLOT;
    // What BoardFeedback shows over the cell: the burst of a correct tap, the ring of a wrong one.
    auto* flash = scene.CreateGameObject("Flash", cell->transform())->AddComponent<SpriteRenderer>();
    flash->sprite = Resources::Load<Sprite>("Images/menu_back_white");
    flash->sortingOrder = 2;
    auto* mark = scene.CreateGameObject("Mark", cell->transform())->AddComponent<SpriteRenderer>();
    mark->sprite = Resources::Load<Sprite>("Images/ring_mark");
    mark->color = Style::MISTAKE;
    mark->sortingOrder = 3;
    return cell;
  }};
}

}  // namespace

GameController* BuildBoard(Scene& scene, RectTransform* ui, const CanvasMeasures& measures) {
  GameObject* progress = scene.CreateUIObject("PanelLevelProgress", ui);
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
  GameObject* band = scene.CreateUIObject("BoardBand", ui);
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
  auto* feedback = board->AddComponent<BoardFeedback>();
  feedback->progressOutline = Resources::Load<Sprite>("Images/outline");
  feedback->outlineColor = Style::PROGRESS_OUTLINE;
  feedback->outlineDoneColor = Style::PROGRESS_OUTLINE_DONE;
  feedback->waveColor = Style::ACCENT_LIGHT;

  scene.CreateGameObject("InputController")->AddComponent<InputController>();

  auto* follower = scene.CreateGameObject("ScreenShapeFollower")->AddComponent<ScreenShapeFollower>();
  follower->canvas = measures.view.canvas->GetComponent<Canvas>();
  follower->board = game;
  return game;
}
