#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "engine/Component.h"
#include "engine/Math.h"

class NumberItem;

// Plays a chapter as a player would, through the same touch input a finger uses: it taps the
// chapter's tile in the menu and OK on each level panel, watches the numbers while they are shown,
// then touches the white squares in ascending order, one touch every `delay` seconds of game time.
// On a failure it answers the retry panel as the plan says, and on the chapter end panel it taps
// the plan's button. A chapter the saved progress does not open yet is started directly. It
// reports each completed level and a summary as JSON lines, and quits the game when the run is over.
class AutoplayBot : public Engine::Component {
 public:
  AutoplayPlan plan;
  std::function<void(const std::string&)> output;
  // A level's line, which says the level is on disk: printed once its save is written. Without it
  // the bot waits for the disk itself before it prints the line through `output`.
  std::function<void(const std::string&)> outputOnceSaved;
  // Whether the game ends with the run; a script played beside the bot may want to go on.
  bool quitAtEnd = true;
  // Game time the bot waits for a screen it expects before it gives the run up as failed.
  static constexpr double SCREEN_TIME_LIMIT = 20;

  bool finished() const { return _finished; }
  int levelsCompleted() const { return _levelsCompleted; }
  // It plays by watching the board frame by frame.
  double IdleFor() const override { return 0; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Phase {
    OpeningChapter,
    WaitingForPanel,
    WaitingForBoard,
    Memorizing,
    Tapping,
    Failing,
    Retrying,
    Ending,
    Done
  };

  void OnGameFailed();
  void ReadBoard();
  void PlanTaps();
  void Press(Engine::Vector2 screen);
  void Touch(const NumberItem* cell);
  bool Tap(std::string_view name);
  void Enter(Phase phase);
  void ReportLevel();
  void Finish(bool failed);

  Phase _phase = Phase::OpeningChapter;
  double _phaseStart = 0;
  std::array<NumberItem*, 10> _cellOfNumber{};  // index: the number the bot saw there
  std::array<NumberItem*, 9> _tapOrder{};
  int _tapCount = 0;
  int _nextTap = 0;
  bool _fingerDown = false;
  Engine::Vector2 _fingerAt;
  bool _failedOnce = false;
  double _whitenedAt = 0;
  int _levelsCompleted = 0;
  int _chapterScore = 0;  // of the bot's run, also once a next run has begun
  bool _finished = false;
};
