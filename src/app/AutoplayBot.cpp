#include "app/AutoplayBot.h"

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "zv/events/EventManager.h"

void AutoplayBot::Start() {
  ZV::Events::EventManager::StartListening(GameEvent::GAME_FAILED, {this, &AutoplayBot::OnGameFailed});
  // What a tap on the chapter's tile does.
  MenuController::Instance()->StartChapter(plan.chapter);
}

void AutoplayBot::OnDestroy() {
  ZV::Events::EventManager::StopListening(GameEvent::GAME_FAILED, {this, &AutoplayBot::OnGameFailed});
}

void AutoplayBot::OnGameFailed() { Finish(true); }

void AutoplayBot::ReadBoard() {
  _cellOfNumber.fill(nullptr);
  for (auto& column : GameController::Instance()->numberGrid)
    for (NumberItem* cell : column)
      if (cell->state == NumberItem::State::visibleNumber) _cellOfNumber[static_cast<std::size_t>(cell->number)] = cell;
}

void AutoplayBot::PlanTaps() {
  _tapCount = 0;
  for (NumberItem* cell : _cellOfNumber)
    if (cell) _tapOrder[static_cast<std::size_t>(_tapCount++)] = cell;
  // At the planned level the bot touches the second square first, which is always wrong.
  if (GameController::Instance()->currentLevel == plan.failAt && _tapCount > 1) std::swap(_tapOrder[0], _tapOrder[1]);
  _nextTap = 0;
}

void AutoplayBot::Touch(const NumberItem* cell, bool down) {
  const Engine::Camera* camera = Engine::Camera::main();
  const Engine::Vector3 screen = camera->WorldToScreenPoint(cell->transform()->position());
  Engine::Input::Push(0, down ? Engine::TouchAction::Down : Engine::TouchAction::Up, screen.xy());
}

void AutoplayBot::LateUpdate() {
  if (_finished) return;
  GameController* game = GameController::Instance();
  if (_fingerDown) {
    Touch(_tapOrder[static_cast<std::size_t>(_nextTap - 1)], false);
    _fingerDown = false;
  }
  if (game->currentLevel > _levelsCompleted) ReportLevel();
  if (_finished) return;

  switch (_phase) {
    case Phase::WaitingForPanel:
      if (PanelLevelStart::Instance()->isShown()) {
        PanelLevelStart::Instance()->UserTappedOK();
        ReadBoard();
        _phase = Phase::Memorizing;
      }
      break;
    case Phase::Memorizing: {
      bool whitened = false;
      for (NumberItem* cell : _cellOfNumber) whitened = whitened || (cell && cell->state == NumberItem::State::whiteRect);
      if (!whitened) break;
      _whitenedAt = Engine::Time::timeAsDouble();
      PlanTaps();
      _phase = Phase::Tapping;
      break;
    }
    case Phase::Tapping: {
      if (_nextTap >= _tapCount) {
        _phase = Phase::WaitingForPanel;
        break;
      }
      // A touch pushed now lands in the next frame, so it goes out one frame early.
      const double due = _whitenedAt + plan.delay * (_nextTap + 1);
      if (Engine::Time::timeAsDouble() + Engine::Time::deltaTime() + 1e-9 < due) break;
      Touch(_tapOrder[static_cast<std::size_t>(_nextTap++)], true);
      _fingerDown = true;
      break;
    }
    case Phase::Failing: break;
  }
}

void AutoplayBot::ReportLevel() {
  const GameController* game = GameController::Instance();
  _levelsCompleted = game->currentLevel;
  std::string points;
  for (const float time : game->tapDurations)
    points += fmt::format("{}{}", points.empty() ? "" : ",", GameController::CalculatePoint(time));
  if (output)
    output(fmt::format(R"({{"event":"level","chapter":{},"level":{},"numbers":[{}],"tapTimes":[{}],"points":[{}],"chapterScore":{}}})",
                       plan.chapter, game->currentLevel, fmt::join(game->tappedNumbers, ","),
                       fmt::join(game->tapDurations, ","), points, game->chapterScore));
  if (_levelsCompleted >= plan.levels || PanelChapterEnd::Instance()->isShown()) Finish(false);
}

void AutoplayBot::Finish(bool failed) {
  if (_finished) return;
  _finished = true;
  _phase = Phase::Failing;
  if (output)
    output(fmt::format(R"({{"event":"summary","chapter":{},"levelsCompleted":{},"chapterScore":{},"failed":{}}})",
                       plan.chapter, _levelsCompleted, GameController::Instance()->chapterScore, failed));
  Engine::Application::Quit();
}
