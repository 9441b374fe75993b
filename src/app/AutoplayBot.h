#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "engine/Component.h"

class NumberItem;

// Plays a chapter as a player would: it starts the chapter, watches the numbers while they are
// shown, then touches the white squares in ascending order, one touch every `delay` seconds of
// game time, through the same touch input a finger would use. It reports each completed level and
// a summary as JSON lines, and quits the game when the run is over.
class AutoplayBot : public Engine::Component {
 public:
  AutoplayPlan plan;
  std::function<void(const std::string&)> output;
  // Whether the game ends with the run; a script played beside the bot may want to go on.
  bool quitAtEnd = true;

  bool finished() const { return _finished; }
  int levelsCompleted() const { return _levelsCompleted; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Phase { WaitingForPanel, Memorizing, Tapping, Failing };

  void OnGameFailed();
  void ReadBoard();
  void PlanTaps();
  void Touch(const NumberItem* cell, bool down);
  void ReportLevel();
  void Finish(bool failed);

  Phase _phase = Phase::WaitingForPanel;
  std::array<NumberItem*, 10> _cellOfNumber{};  // index: the number the bot saw there
  std::array<NumberItem*, 9> _tapOrder{};
  int _tapCount = 0;
  int _nextTap = 0;
  bool _fingerDown = false;
  double _whitenedAt = 0;
  int _levelsCompleted = 0;
  bool _finished = false;
};
