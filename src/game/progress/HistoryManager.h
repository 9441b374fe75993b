#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/progress/HistoryFile.h"
#include "game/progress/PlayHistory.h"
#include "zv/singleton/Singleton.h"

// Keeps the history of play: the level flow reports each run's start, each level it ends and each
// retry; the run is put into the history at once and handed to the history file's writer, so a
// run cut short by a closed game is kept up to its last level. Reads the file when it wakes, after
// the progress store, whose lock tells whether this instance writes the folder.
class HistoryManager : public ZV::Singleton::Singleton<HistoryManager> {
 public:
  // Seconds since 1970, UTC; tests give a clock of their own.
  using Clock = std::function<std::int64_t()>;
  static void SetClock(Clock clock);

  void RunStarted(int chapter);
  // The level just played: its right taps (numbers and seconds each) and whether a wrong tap ended
  // it; with the run's levels completed and score after it.
  void LevelEnded(bool failed, const std::vector<int>& numbers, const std::vector<float>& seconds, int levelsCompleted,
                  int score);
  // The failed level is played again: the run goes on.
  void RunRetried();

  // Read from the file at its first use, not before the first frame.
  const PlayHistory& history();
  HistoryFile* file() { return _file.get(); }

 protected:
  void Awake() override;

 private:
  void Keep();

  PlayHistory _history;
  bool _loaded = false;
  bool _setAside = false;  // a damaged file may be moved aside: this instance holds the folder
  PlayHistory::Run _run;
  bool _running = false;
  std::unique_ptr<HistoryFile> _file;
};
