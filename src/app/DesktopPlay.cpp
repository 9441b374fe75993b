/*
 * Plays the run loop with one pending action and the time it is due. Schedule sets both, replacing
 * what was pending, and Update carries the action out once game time reaches it. With nothing
 * pending, Update watches the panels: a chapter end is cancelled and a new run scheduled, a level
 * start gets its OK.
 */
#include "app/DesktopPlay.h"

#include "engine/Time.h"
#include "game/Constants.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "zv/events/EventManager.h"

void DesktopPlay::Start() {
  ZV::Events::EventManager::StartListening(GameEvent::GAME_FAILED, {this, &DesktopPlay::OnGameFailed});
  StartRun();
}

void DesktopPlay::OnDestroy() {
  ZV::Events::EventManager::StopListening(GameEvent::GAME_FAILED, {this, &DesktopPlay::OnGameFailed});
}

void DesktopPlay::OnGameFailed() { Schedule(Next::StartRun); }

void DesktopPlay::Schedule(Next next) {
  _next = next;
  _dueAt = Engine::Time::timeAsDouble() + pause;
}

void DesktopPlay::StartRun() {
  // What a tap on the selected chapter's tile does.
  MenuController::Instance()->StartChapter(ProgressManager::Instance()->lastSelectedChapter());
  Schedule(Next::PressOk);
}

void DesktopPlay::Update() {
  if (_next == Next::Nothing) {
    if (PanelChapterEnd::Instance()->isShown()) {
      PanelChapterEnd::Instance()->TappedCancel();
      Schedule(Next::StartRun);
    } else if (PanelLevelStart::Instance()->isShown()) {
      Schedule(Next::PressOk);
    }
    return;
  }
  if (Engine::Time::timeAsDouble() < _dueAt) return;
  const Next next = _next;
  // Cleared before acting, because StartRun schedules PressOk; clearing afterwards would wipe that
  // out.
  _next = Next::Nothing;
  if (next == Next::PressOk && PanelLevelStart::Instance()->isShown()) PanelLevelStart::Instance()->UserTappedOK();
  if (next == Next::StartRun) StartRun();
}
