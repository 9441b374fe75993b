#include "app/AutoplayBot.h"

#include <fmt/format.h>

#include "app/ScriptPlayer.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/HistoryManager.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelPause.h"
#include "game/screens/PanelRetry.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"

void AutoplayBot::Start() {
  ZV::Events::EventManager::StartListening(GameEvent::GAME_FAILED, {this, &AutoplayBot::OnGameFailed});
  Enter(Phase::OpeningChapter);
  const int unlocked = ProgressManager::Instance()->lastUnlockedChapter();
  if (plan.chapter > unlocked) {
    Engine::Log::Info("Autoplay: chapter {} is not open yet (the last unlocked is {}), so it is started directly",
                      plan.chapter, unlocked);
    // No tile has to be pressed on this path, so the opening phase entered above is left at once.
    MenuController::Instance()->StartChapter(plan.chapter);
    Enter(Phase::WaitingForPanel);
  }
}

void AutoplayBot::OnDestroy() {
  ZV::Events::EventManager::StopListening(GameEvent::GAME_FAILED, {this, &AutoplayBot::OnGameFailed});
}

// Runs from the event and not from the phase switch, so it can cut a tap sequence short: the
// change of phase drops the touches still planned.
void AutoplayBot::OnGameFailed() {
  if (plan.retry == AutoplayPlan::Retry::No) {
    Finish(true);
    return;
  }
  // The retry panel opens now, or the run ends in the menu when no retry is possible.
  Enter(Phase::Retrying);
}

// Restarts the phase clock as well; `waited` in LateUpdate is measured from here.
void AutoplayBot::Enter(Phase phase) {
  _phase = phase;
  _phaseStart = Engine::Time::timeAsDouble();
}

// Files the cells under the number they show. The old memory is cleared first, so a number absent
// from the board has a null entry.
void AutoplayBot::ReadBoard() {
  _cellOfNumber.fill(nullptr);
  for (auto& column : GameController::Instance()->numberGrid)
    for (NumberItem* cell : column)
      if (cell->state == NumberItem::State::visibleNumber) _cellOfNumber[static_cast<std::size_t>(cell->number)] = cell;
}

// Walking the memory by index gives ascending order without a sort: with 2, 5 and 7 on the board
// the order is 2, 5, 7, and with the planned mistake 5, 2, 7.
void AutoplayBot::PlanTaps() {
  _tapCount = 0;
  for (NumberItem* cell : _cellOfNumber)
    if (cell) _tapOrder[static_cast<std::size_t>(_tapCount++)] = cell;
  // At the planned level the bot touches the second square first, which is always wrong; once, so a
  // retried level is played right.
  if (GameController::Instance()->currentLevel == plan.failAt && !_failedOnce && _tapCount > 1) {
    std::swap(_tapOrder[0], _tapOrder[1]);
    _failedOnce = true;
  }
  _nextTap = 0;
}

void AutoplayBot::Press(Engine::Vector2 screen) {
  Engine::Input::Push(0, Engine::TouchAction::Down, screen);
  _fingerAt = screen;
  _fingerDown = true;
}

void AutoplayBot::Touch(const NumberItem* cell) {
  Press(Engine::Camera::main()->WorldToScreenPoint(cell->transform()->position()).xy());
}

// Returns false without pressing when the object is not found or has no centre on the screen, so a
// caller can stay in its phase and try again.
bool AutoplayBot::Tap(std::string_view name) {
  const Engine::GameObject* object = ScriptPlayer::Find(scene(), name);
  Engine::Vector2 centre;
  if (!object || !ScriptPlayer::ScreenCentre(*object, centre)) return false;
  Press(centre);
  return true;
}

void AutoplayBot::LateUpdate() {
  if (_finished) return;
  GameController* game = GameController::Instance();
  if (_fingerDown) {
    // A press goes out one frame, its release the next: one tap.
    Engine::Input::Push(0, Engine::TouchAction::Up, _fingerAt);
    _fingerDown = false;
    return;
  }
  // A window that lost its focus paused the level: the bot comes back to it, as a player would.
  if (PanelPause::Instance()->isShown()) {
    Tap("PanelPause/TappedResume");
    return;
  }
  if (game->currentLevel > _levelsCompleted) ReportLevel();
  if (_finished) return;
  const double waited = Engine::Time::timeAsDouble() - _phaseStart;

  switch (_phase) {
    case Phase::OpeningChapter:
      // The tiles have their places once the menu has been laid out, after its first frame.
      if (Engine::Time::frameCount() < 2) break;
      for (const MenuLevelItem* tile : MenuController::Instance()->menuLevelItems) {
        Engine::Vector2 centre;
        if (tile->itemChapter == plan.chapter && ScriptPlayer::ScreenCentre(*tile->gameObject(), centre)) Press(centre);
      }
      Enter(Phase::WaitingForPanel);
      break;
    case Phase::WaitingForPanel:
      if (PanelLevelStart::Instance()->isShown() && Tap("PanelLevelStart/UserTappedOK")) Enter(Phase::WaitingForBoard);
      break;
    case Phase::WaitingForBoard:
      ReadBoard();
      if (std::any_of(_cellOfNumber.begin(), _cellOfNumber.end(), [](const NumberItem* c) { return c != nullptr; }))
        Enter(Phase::Memorizing);
      break;
    case Phase::Memorizing: {
      bool whitened = false;
      for (NumberItem* cell : _cellOfNumber)
        whitened = whitened || (cell && cell->state == NumberItem::State::whiteRect);
      if (!whitened) break;
      _whitenedAt = Engine::Time::timeAsDouble();
      PlanTaps();
      Enter(Phase::Tapping);
      break;
    }
    case Phase::Tapping: {
      if (_nextTap >= _tapCount) {
        Enter(Phase::WaitingForPanel);
        break;
      }
      // A touch pushed now lands in the next frame, so it goes out one frame early.
      const double due = _whitenedAt + plan.delay * (_nextTap + 1);
      if (Engine::Time::timeAsDouble() + Engine::Time::deltaTime() + 1e-9 < due) break;
      Touch(_tapOrder[static_cast<std::size_t>(_nextTap++)]);
      break;
    }
    case Phase::Retrying: {
      const auto* retry = scene().FindObjectOfType<PanelRetry>();
      if (PanelLevelStart::Instance()->isShown()) {
        Enter(Phase::WaitingForPanel);
      } else if (MenuController::Instance()->isShown() || waited > SCREEN_TIME_LIMIT) {
        Finish(true);  // no retry was possible, or the video never came
      } else if (retry && retry->isShown() && waited < 1) {
        // Answered once; a video then plays until its reward reopens the level.
        Tap(plan.retry == AutoplayPlan::Retry::Nuts ? "buttonRetryWithNuts" : "buttonRetryWithAds");
        _phaseStart -= 1;
      } else if (retry && retry->isShown() && plan.retry == AutoplayPlan::Retry::Nuts && waited > 2) {
        Finish(true);  // the panel refused: too few hazelnuts
      }
      break;
    }
    case Phase::Ending:
      if (plan.end == AutoplayPlan::End::Menu && MenuController::Instance()->isShown()) Finish(false);
      if (plan.end == AutoplayPlan::End::Next && PanelLevelStart::Instance()->isShown()) Finish(false);
      if (waited > SCREEN_TIME_LIMIT) Finish(false);
      break;
    case Phase::Failing:
    case Phase::Done: break;
  }
}

void AutoplayBot::ReportLevel() {
  const GameController* game = GameController::Instance();
  _levelsCompleted = game->currentLevel;
  _chapterScore = game->chapterScore;
  std::string points;
  for (const float time : game->tapDurations)
    points += fmt::format("{}{}", points.empty() ? "" : ",", GameController::CalculatePoint(time));
  const std::string line = fmt::format(
      R"({{"event":"level","chapter":{},"level":{},"numbers":[{}],"tapTimes":[{}],"points":[{}],"chapterScore":{}}})",
      plan.chapter, game->currentLevel, fmt::join(game->tappedNumbers, ","), fmt::join(game->tapDurations, ","), points,
      game->chapterScore);
  // A level reported is a level on disk: the writer keeps only the newest save waiting, so a run
  // killed after the report could otherwise have lost it.
  if (outputOnceSaved) {
    outputOnceSaved(line);
  } else {
    if (auto* store = ZV::Progress::GameProgress::Instance(); store && store->file()) store->file()->Flush();
    if (HistoryFile* history = HistoryManager::Instance()->file()) history->Flush();
    if (output) output(line);
  }
  if (PanelChapterEnd::Instance()->isShown() && plan.end != AutoplayPlan::End::Stop) {
    Tap(plan.end == AutoplayPlan::End::Menu ? "PanelChapterEnd/TappedCancel" : "buttonRight");
    Enter(Phase::Ending);
    return;
  }
  if (_levelsCompleted >= plan.levels || PanelChapterEnd::Instance()->isShown()) Finish(false);
}

void AutoplayBot::Finish(bool failed) {
  // Ending may call this more than once in a frame; the guard keeps the summary to one line.
  if (_finished) return;
  _finished = true;
  Enter(Phase::Done);
  if (output)
    output(fmt::format(R"({{"event":"summary","chapter":{},"levelsCompleted":{},"chapterScore":{},"failed":{}}})",
                       plan.chapter, _levelsCompleted, _chapterScore, failed));
  if (quitAtEnd) Engine::Application::Quit();
}
