/*
 * Tests the text format of the play history and the folding of old runs into summaries by day and
 * chapter. The text is a header line followed by one record per line, N for the last folded id, D
 * for a summary and R for a run, each closed by a checksum. The reading tests take the text of
 * Sample and read it back or damage it. The folding tests also read their result back, so a fold
 * that produced a history Read refuses would fail.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/PlayHistory.h"

namespace {

// The levels argument counts completed levels; a failed run gets one more, empty entry for the
// level it was lost on, so 2 levels and failed give three entries. The score is stored as given,
// not added up from the points.
PlayHistory::Run MakeRun(std::int64_t id, std::int64_t startedAt, int chapter, int levels, int score, bool failed) {
  PlayHistory::Run run{id, startedAt, chapter, levels, score, failed, {}};
  for (int i = 0; i < levels; ++i) run.levels.push_back({false, {1, 2, 3}, {500, 250, 1000}, {250, 400, 100}});
  if (failed) run.levels.push_back({true, {}, {}, {}});
  return run;
}

// Keeps the rules Read enforces: the run ids rise and lie above lastFoldedId, with 6 left out as a
// gap. It is written as six lines, the header, N, two D and two R, and the line numbers in the
// damage cases count on that.
PlayHistory Sample() {
  PlayHistory history;
  history.lastFoldedId = 4;
  history.days.push_back({20000, 0, 3, 1, 25, 3000, 7000});
  history.days.push_back({20000, 2, 1, 0, 20, 9000, 9000});
  history.runs.push_back(MakeRun(5, 1'728'000'000, 0, 2, 1500, true));
  history.runs.push_back(MakeRun(7, 1'728'000'600, 3, 1, 750, false));
  return history;
}

// A line of the sample's text, re-sealed with a checksum of its own: damage that a checksum
// alone cannot find.
std::string Resealed(std::string content) {
  return fmt::format("{} #{:08x}\n", content, PlayHistory::Checksum(content));
}

TEST(PlayHistory, WhatIsWrittenReadsBackAsTheSameHistory) {
  const std::string text = Sample().Write();
  const PlayHistory::ReadResult read = PlayHistory::Read(text);
  ASSERT_TRUE(read.history) << read.error << " on line " << read.line;
  // Comparing the whole text covers each field that is written; the checks below would show a
  // field that both Write and Read dropped.
  EXPECT_EQ(read.history->Write(), text);
  ASSERT_EQ(read.history->runs.size(), 2u);
  const PlayHistory::Run& run = read.history->runs[0];
  EXPECT_EQ(run.id, 5);
  EXPECT_TRUE(run.failed);
  ASSERT_EQ(run.levels.size(), 3u);
  EXPECT_EQ(run.levels[1].tapMs, (std::vector<int>{500, 250, 1000}));
  EXPECT_TRUE(run.levels[2].failed);
  EXPECT_TRUE(run.levels[2].numbers.empty());
  EXPECT_EQ(read.history->days[1].totalScore, 9000);
  EXPECT_EQ(read.history->NextRunId(), 8);
}

TEST(PlayHistory, ADamagedOrTornLineIsFoundAndNamed) {
  const std::string text = Sample().Write();
  const std::string header = std::string(PlayHistory::HEADER) + "\n";
  const std::string folded = Resealed("N 4");
  struct Case {
    const char* what;
    std::string text;
    std::size_t line;
  };
  std::string flipped = text;
  flipped[flipped.rfind("1500")] = '2';
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"another header", "tolvu-history 2\n" + text.substr(header.size()), 1},
      {"a torn last line", text.substr(0, text.size() - 12), 6},
      {"the last line without its end", text.substr(0, text.size() - 1), 6},
      {"a digit changed", flipped, 5},
      {"no checksum", header + "N 4\n", 2},
      {"a chapter beyond the last", header + folded + Resealed("R 5 0 12 0 0 0 0"), 3},
      {"more levels than a chapter has", header + folded + Resealed("R 5 0 0 21 0 0 0"), 3},
      {"fewer levels than announced", header + folded + Resealed("R 5 0 0 1 0 0 2 L 0 1 500 250"), 3},
      {"taps and points of different counts", header + folded + Resealed("R 5 0 0 1 250 0 1 L 0 1 500 -"), 3},
      {"a run id already folded", header + folded + Resealed("R 4 0 0 0 0 0 0"), 3},
      {"runs out of order", header + folded + Resealed("R 6 0 0 0 0 0 0") + Resealed("R 6 0 0 0 0 0 0"), 4},
      {"a summary after a run", header + folded + Resealed("R 5 0 0 0 0 0 0") + Resealed("D 1 0 1 0 0 0 0"), 4},
      {"a best beyond the total", header + folded + Resealed("D 1 0 1 0 0 900 800"), 3},
      {"an unknown record", header + folded + Resealed("X 1"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayHistory::ReadResult read = PlayHistory::Read(c.text);
    // One bad line refuses the whole text; no partial history comes back.
    EXPECT_FALSE(read.history);
    EXPECT_EQ(read.line, c.line) << read.error;
    EXPECT_FALSE(read.error.empty());
  }
}

TEST(PlayHistory, FoldingKeepsTheNewestRunsAndTotalsTheOthersByDayAndChapter) {
  PlayHistory history;
  const std::int64_t day = 86400;
  history.Put(MakeRun(1, 10 * day + 5, 0, 2, 1000, true));
  history.Put(MakeRun(2, 10 * day + 900, 0, 20, 15000, false));
  history.Put(MakeRun(3, 10 * day + 950, 1, 3, 2000, true));
  history.Put(MakeRun(4, 11 * day, 0, 1, 400, true));
  history.Put(MakeRun(5, 11 * day + 1, 0, 1, 500, true));
  // Put again with the same id replaces the run, as each level of a run does.
  history.Put(MakeRun(5, 11 * day + 1, 0, 4, 2600, false));
  history.Fold(2);

  ASSERT_EQ(history.runs.size(), 2u);
  EXPECT_EQ(history.runs[0].id, 4);
  EXPECT_EQ(history.runs[1].levelsCompleted, 4);
  ASSERT_EQ(history.days.size(), 2u);
  const PlayHistory::Day chapterZero = history.days[0], chapterOne = history.days[1];
  // Runs 1 and 2 share day 10 and chapter 0 and become one summary: 2 + 20 = 22 levels, a best of
  // 15000, a total of 1000 + 15000 = 16000 and one failure.
  EXPECT_EQ(std::vector<std::int64_t>({chapterZero.day, chapterZero.chapter, chapterZero.runs, chapterZero.failedRuns,
                                       chapterZero.levels, chapterZero.bestScore, chapterZero.totalScore}),
            std::vector<std::int64_t>({10, 0, 2, 1, 22, 15000, 16000}));
  EXPECT_EQ(std::vector<std::int64_t>({chapterOne.day, chapterOne.chapter, chapterOne.runs, chapterOne.bestScore}),
            std::vector<std::int64_t>({10, 1, 1, 2000}));
  // Folded ids are not handed out again, even once every run is folded.
  history.Fold(0);
  // With no runs left, the next id can only come from lastFoldedId, now 5.
  EXPECT_EQ(history.NextRunId(), 6);
  // Runs 4 and 5 share day 11 and chapter 0, so they add a single summary to the two above.
  EXPECT_EQ(history.days.size(), 3u);
  ASSERT_TRUE(PlayHistory::Read(history.Write()).history);
}

TEST(PlayHistory, TheLargestHistoryKeptFitsTheBrowsersCopyOfASavedFile) {
  // The figures are large but agree with one another: 20 levels of 9 taps at 500 points make 90000
  // a run, and 999 such runs make 19980 levels and 89,910,000 points.
  PlayHistory history;
  for (std::int64_t day = 0; day < static_cast<std::int64_t>(PlayHistory::MAX_DAYS) + 5; ++day)
    history.days.push_back({day + 19000, 11, 999, 999, 19980, 90000, 89'910'000});
  for (std::size_t i = 0; i < PlayHistory::MAX_RUNS + 5; ++i) {
    PlayHistory::Run run{static_cast<std::int64_t>(i) + 1, 1'900'000'000, 11, 20, 90000, false, {}};
    for (int level = 0; level < 20; ++level)
      run.levels.push_back(
          {false, {11, 12, 13, 14, 15, 16, 17, 18, 19}, std::vector<int>(9, 59999), std::vector<int>(9, 500)});
    history.runs.push_back(std::move(run));
  }
  // Both lists hold five entries too many. The surplus runs are folded into the summaries, which
  // are themselves cut down to MAX_DAYS.
  history.Fold();
  EXPECT_EQ(history.runs.size(), PlayHistory::MAX_RUNS);
  EXPECT_EQ(history.days.size(), PlayHistory::MAX_DAYS);
  const std::string text = history.Write();
  EXPECT_LT(text.size(), 256u * 1024u);
  EXPECT_TRUE(PlayHistory::Read(text).history);
}

}  // namespace
