/*
 * Builds play histories by hand and checks the figures drawn from them for one chapter, which
 * combine daily summaries with single runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/screens/PanelStatistics.h"

namespace {

// Fills numbers and points to the length of tapMs before the times are moved out, so the three
// lists stay equally long.
PlayHistory::Level Level(std::vector<int> tapMs, bool failed = false) {
  PlayHistory::Level level;
  level.failed = failed;
  for (std::size_t i = 0; i < tapMs.size(); ++i) {
    level.numbers.push_back(static_cast<int>(i) + 1);
    level.points.push_back(100);
  }
  level.tapMs = std::move(tapMs);
  return level;
}

TEST(PanelStatistics, FiguresOfAChapterComeFromItsDaysAndRunsAlone) {
  PlayHistory history;
  // Chapter 0 has two days, with 4 and 2 runs and best scores of 2500 and 1800; these come before
  // the single runs in the results.
  history.days = {{100, 0, 4, 3, 10, 2500, 6000}, {100, 1, 1, 1, 2, 9999, 9999}, {101, 0, 2, 2, 3, 1800, 3000}};
  // A retry plays the failed level again: its right taps count in the spread, not in the level's mean.
  history.runs.push_back(
      {10, 0, 0, 3, 1500, false, {Level({200, 400}), Level({50}, true), Level({600, 600}), Level({2500, 1950, 1850})}});
  history.runs.push_back({11, 0, 1, 1, 700, true, {Level({300})}});
  history.runs.push_back({12, 0, 0, 1, 900, true, {Level({0, 100}), Level({}, true)}});

  const PanelStatistics::ChapterFigures figures = PanelStatistics::Figures(history, 0);
  EXPECT_EQ(figures.runs, 4 + 2 + 2);
  EXPECT_EQ(figures.scores, (std::vector<float>{2500, 1800, 1500, 900}));
  // Level 1 averages 200, 400, 0 and 100 to 175. The failed 50 is left out and its retry still
  // counts as level 2, so level 3 is 6300 / 3 = 2100.
  EXPECT_EQ(figures.meanTapMs, (std::vector<float>{175, 600, 2100}));
  std::vector<float> bins(PanelStatistics::TAP_BINS, 0);
  bins[0] = 2;   // 0 and 50 ms
  bins[1] = 1;   // 100
  bins[2] = 1;   // 200
  bins[4] = 1;   // 400
  bins[6] = 2;   // 600, 600
  bins[18] = 1;  // 1850
  bins[19] = 2;  // 1950 and 2500: the last bar holds every slower tap
  EXPECT_EQ(figures.tapsPerBin, bins);
  // Newest first, and without run 11, which belongs to chapter 1.
  ASSERT_EQ(figures.lastRuns.size(), 2u);
  EXPECT_EQ(figures.lastRuns[0]->id, 12);
  EXPECT_EQ(figures.lastRuns[1]->id, 10);

  const PanelStatistics::ChapterFigures none = PanelStatistics::Figures(history, 5);
  EXPECT_EQ(none.runs, 0);
  EXPECT_TRUE(none.scores.empty());
  EXPECT_TRUE(none.meanTapMs.empty());
  EXPECT_TRUE(none.lastRuns.empty());
}

TEST(PanelStatistics, TheScoreChartShowsTheLatestRunsAndTheListTheLastFive) {
  PlayHistory history;
  for (int i = 1; i <= 40; ++i) history.runs.push_back({i, 0, 2, 1, i * 10, false, {Level({500})}});
  const PanelStatistics::ChapterFigures figures = PanelStatistics::Figures(history, 2);
  ASSERT_EQ(figures.scores.size(), PanelStatistics::SCORE_POINTS);
  // Scores run from oldest to newest: run 11 to run 40 are the latest 30. The list below runs the
  // other way, from 40 down to 36.
  EXPECT_EQ(figures.scores.front(), 110);
  EXPECT_EQ(figures.scores.back(), 400);
  ASSERT_EQ(figures.lastRuns.size(), PanelStatistics::LAST_RUNS);
  EXPECT_EQ(figures.lastRuns.front()->id, 40);
  EXPECT_EQ(figures.lastRuns.back()->id, 36);
}

}  // namespace
