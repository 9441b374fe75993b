#pragma once

#include "engine/Component.h"

// Lets the board be played by hand in a window until the game's screens exist: it starts the
// selected chapter, presses OK on the level panel a moment after each level ends, and starts the
// chapter again a moment after a wrong tap or the chapter's end.
// FIXME: goes away once the menu and the panels take the player from level to level.
class DesktopPlay : public Engine::Component {
 public:
  // Seconds of game time between the end of a level or a run and what comes next.
  float pause = 0.8f;

 protected:
  // Runs before the first frame of play: listens for failures and starts the run.
  void Start() override;
  // Runs every frame: acts once the pause after a level or a run has passed.
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Next { Nothing, PressOk, StartRun };

  void OnGameFailed();
  void StartRun();
  void Schedule(Next next);

  Next _next = Next::Nothing;
  double _dueAt = 0;
};
