/*
 * Builds up the record of the current run from what the level flow reports and passes it on after
 * each change. RunStarted comes first, as the other reports are ignored until a run exists. Each
 * change goes through Keep, which updates the history in memory and queues the same run for the
 * file.
 */
#include "game/progress/HistoryManager.h"

#include <chrono>
#include <cmath>

#include "engine/RunState.h"
#include "game/gameplay/GameController.h"
#include "zv/gameprogress/GameProgress.h"

namespace {

struct State : Engine::RunState {
  HistoryManager::Clock clock;
};

std::int64_t Now() {
  const HistoryManager::Clock& clock = Engine::PerRun<State>().clock;
  // Without a clock set by SetClock, the system clock is used.
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A run's levels, retries included, are bounded as the file's reader bounds them.
constexpr std::size_t MAX_ATTEMPTS = 100;

}  // namespace

void HistoryManager::SetClock(Clock clock) { Engine::PerRun<State>().clock = std::move(clock); }

void HistoryManager::Awake() {
  auto* store = ZV::Progress::GameProgress::Instance();
  ZV::Progress::ProgressFile* progress = store ? store->file() : nullptr;
  // Without a progress file no history file is made; runs are then kept in memory only.
  if (!progress) return;
  _file = std::make_unique<HistoryFile>(progress->path().parent_path() / PlayHistory::FILE_NAME);
  _setAside = !progress->lockedOut();
}

const PlayHistory& HistoryManager::history() {
  // Loading happens once, as a second load would replace the runs put into the history since.
  if (!_loaded && _file) _history = _file->Load(_setAside);
  _loaded = true;
  return _history;
}

void HistoryManager::RunStarted(int chapter) {
  _run = {};
  // Asking for the id also loads the history, so the new run is added to the stored ones and gets
  // an id above theirs.
  _run.id = history().NextRunId();
  _run.startedAt = Now();
  _run.chapter = chapter;
  _running = true;
  Keep();
}

void HistoryManager::LevelEnded(bool failed, const std::vector<int>& numbers, const std::vector<float>& seconds,
                                int levelsCompleted, int score) {
  if (!_running || _run.levels.size() >= MAX_ATTEMPTS) return;
  PlayHistory::Level& level = _run.levels.emplace_back();
  level.failed = failed;
  // The reader refuses a level whose lists differ in length, so only taps with both a number and a
  // time are kept.
  const std::size_t taps = std::min(numbers.size(), seconds.size());
  level.numbers.assign(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(taps));
  for (std::size_t i = 0; i < taps; ++i) {
    // A tap of 1.234 s is stored as 1234; the clamp to one day matches the reader's upper bound of
    // 86,400,000 ms.
    level.tapMs.push_back(static_cast<int>(std::lround(std::clamp(seconds[i], 0.0f, 86400.0f) * 1000)));
    level.points.push_back(GameController::CalculatePoint(seconds[i]));
  }
  _run.levelsCompleted = levelsCompleted;
  _run.score = score;
  _run.failed = failed;
  Keep();
}

void HistoryManager::RunRetried() {
  // Only a failed run can be retried; clearing the mark lets it count as unfailed unless a later
  // level fails.
  if (!_running || !_run.failed) return;
  _run.failed = false;
  Keep();
}

void HistoryManager::Keep() {
  _history.Put(_run);
  _history.Fold();
  if (_file) _file->Save(_run);
}
