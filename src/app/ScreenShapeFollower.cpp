/*
 * Runs two independent checks each frame against remembered values. A new screen size or safe area
 * renews the measurements; a changed board area, position or canvas factor refits the board. The
 * second check also runs when the screen stayed the same, because the board's area can move on its
 * own.
 */
#include "app/ScreenShapeFollower.h"

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "zv/core/Params.h"

void ScreenShapeFollower::LateUpdate() {
  const Engine::Vector2Int screen{Engine::Screen::width(), Engine::Screen::height()};
  if (screen != _screen || Engine::Screen::safeArea() != _safeArea) {
    _screen = screen;
    _safeArea = Engine::Screen::safeArea();
    // The canvas would follow in this frame's layout, after the board had been fitted to its old size.
    if (Engine::Canvas* root = canvas.get()) root->Refresh();
    ZV::Core::Params::Instance()->Measure();
    GameParams::Instance()->Measure();
  }

  GameController* game = board.get();
  if (!game || !game->rectGameArea) return;
  const Engine::Rect area = game->rectGameArea->rect();
  const Engine::Vector3 position = game->rectGameArea->transform()->position();
  const float convert = GameParams::Instance()->CANVAS_CONVERT;
  if (area == _area && position == _areaPosition && convert == _convert) return;
  // Remembered before refitting, so an unchanged next frame returns early.
  _area = area;
  _areaPosition = position;
  _convert = convert;
  game->UpdateBackgroundElements();
  game->UpdateGameAreaElements();
}
