#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the player has played: the latest runs in full (every level's numbers, tap times and
// points) and the older ones folded into one summary per day and chapter. Plain data, the same on
// the game thread and on the writer thread; its text form is one line per record, each ending in a
// checksum of its own, so that a damaged or torn line is found and not read as data.
struct PlayHistory {
  // Runs kept in full; older ones are folded. A full run of the last chapter is about 2.5 kB, so
  // the file stays well inside what the browser copies at once (256 kB).
  static constexpr std::size_t MAX_RUNS = 60;
  // Day summaries kept; the oldest go beyond that.
  static constexpr std::size_t MAX_DAYS = 1000;
  // A history is a few tens of kilobytes; a far larger file is damage, not data.
  static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
  static constexpr const char* FILE_NAME = "history.log";
  static constexpr const char* HEADER = "tolvu-history 1";

  struct Level {
    bool failed = false;       // ended on a wrong tap
    std::vector<int> numbers;  // the numbers tapped right, in order
    std::vector<int> tapMs;    // each tap's time in milliseconds, from the previous one
    std::vector<int> points;
  };
  struct Run {
    std::int64_t id = 0;         // counts up over the history, never reused
    std::int64_t startedAt = 0;  // seconds since 1970, UTC
    int chapter = 0;
    int levelsCompleted = 0;
    int score = 0;
    bool failed = false;  // ended, for now, on a wrong tap
    std::vector<Level> levels;
  };
  // Runs of one chapter on one day, folded.
  struct Day {
    std::int64_t day = 0;  // days since 1970, UTC
    int chapter = 0;
    int runs = 0;
    int failedRuns = 0;
    int levels = 0;  // levels completed over those runs
    int bestScore = 0;
    std::int64_t totalScore = 0;
  };

  std::vector<Day> days;  // oldest first
  std::vector<Run> runs;  // oldest first

  // Puts the run in place of the one with its id, or after the others.
  void Put(const Run& run);
  // Folds the oldest runs into day summaries until at most `maxRuns` are kept in full, and drops
  // the oldest summaries beyond MAX_DAYS.
  void Fold(std::size_t maxRuns = MAX_RUNS);
  std::int64_t NextRunId() const {
    return runs.empty() ? lastFoldedId + 1 : std::max(runs.back().id, lastFoldedId) + 1;
  }

  std::string Write() const;
  struct ReadResult;
  static ReadResult Read(std::string_view text);

  static std::uint32_t Checksum(std::string_view text);
  static std::int64_t DayOf(std::int64_t secondsSince1970);

  std::int64_t lastFoldedId = 0;  // ids of folded runs are not handed out again
};

struct PlayHistory::ReadResult {
  std::optional<PlayHistory> history;
  std::string error;     // why it was not read
  std::size_t line = 0;  // the line at fault, counting from 1
};
