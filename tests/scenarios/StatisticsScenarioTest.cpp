#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Text.h"
#include "game/progress/HistoryManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelStatistics.h"
#include "support/GameHarness.h"

namespace {

// Noon of 2027-01-01 in UTC: the same day on the clock of any time zone within twelve hours of it.
constexpr std::int64_t NEW_YEAR_NOON = 1'798'761'600 + 12 * 3600;

// A new player opens the panel from the menu and is told what to do; after a run the same panel
// shows it, and back closes the panel, not the game.
TEST(StatisticsScenario, OpensFromTheMenuEmptyAtFirstThenShowsTheRunPlayed) {
  ::Test::GameHarness game(6);
  HistoryManager::SetClock([] { return NEW_YEAR_NOON; });
  PanelStatistics* panel = PanelStatistics::Instance();
  game.TapNamed("TappedStatistics");
  ASSERT_TRUE(panel->isShown());
  EXPECT_TRUE(panel->containerEmpty->activeSelf());
  EXPECT_FALSE(panel->containerCharts->activeSelf());
  EXPECT_FALSE(panel->containerLastRuns->activeSelf());
  EXPECT_EQ(panel->textChapter->text, "Chapter 1");
  EXPECT_EQ(panel->textBestScore->text, "0");
  EXPECT_EQ(panel->textRuns->text, "Runs played: 0");
  game.TakeSounds();
  // Only the first chapter is open: neither arrow moves.
  game.TapNamed("TappedNextChapter");
  game.TapNamed("TappedPreviousChapter");
  EXPECT_EQ(panel->chapter(), 0);
  EXPECT_EQ(game.TakeSounds().size(), 2u);

  Engine::Input::PushBack();
  game.Frames(2);
  EXPECT_FALSE(panel->isShown());
  EXPECT_TRUE(MenuController::Instance()->isShown());

  game.StartChapter(0);
  game.PlayLevel();
  game.PressOk();
  game.PlayLevel();
  PanelLevelStart::Instance()->UserTappedCancel();
  game.Frames(2);
  ASSERT_TRUE(MenuController::Instance()->isShown());
  game.TapNamed("TappedStatistics");
  ASSERT_TRUE(panel->isShown());
  EXPECT_FALSE(panel->containerEmpty->activeSelf());
  EXPECT_TRUE(panel->containerCharts->activeSelf());
  const PlayHistory::Run& run = HistoryManager::Instance()->history().runs.at(0);
  EXPECT_EQ(panel->textBestScore->text, std::to_string(run.score));
  EXPECT_EQ(panel->textBestLevel->text, "2/20");
  EXPECT_EQ(panel->textRuns->text, "Runs played: 1");
  EXPECT_EQ(panel->textLastRuns[0]->text, "2027-01-01 · levels: 2 · score: " + std::to_string(run.score));
  EXPECT_EQ(panel->textLastRuns[1]->text, "");
  EXPECT_EQ(panel->chartScores->values(), (std::vector<float>{static_cast<float>(run.score)}));
  const std::vector<float>& levelTimes = panel->chartLevelTimes->values();
  ASSERT_EQ(levelTimes.size(), 20u);
  EXPECT_GT(levelTimes[0], 0);
  EXPECT_GT(levelTimes[1], 0);
  EXPECT_EQ(levelTimes[2], 0);
  float taps = 0;
  for (const float count : panel->chartTapSpread->values()) taps += count;
  EXPECT_EQ(taps, 6);

  game.TapNamed("TappedClose");
  EXPECT_FALSE(panel->isShown());
}

}  // namespace
