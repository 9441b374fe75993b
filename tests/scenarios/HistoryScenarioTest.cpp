/*
 * Plays chapters and checks the recorded run history in three places: in the HistoryManager's
 * memory, in the file on disk, and in the CSV that tolvu-save prints. A restart makes the game
 * load its history back from the file, which shows what survives. The file is written by a
 * separate writer, so the tests call Flush before they read it. A replaced clock gives the runs
 * known start times, except in the last test, where separate processes use the real one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/services/AtomicFile.h"
#include "game/progress/HistoryFile.h"
#include "game/progress/HistoryManager.h"
#include "game/progress/PlayHistory.h"
#include "game/progress/ProgressManager.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t NEW_YEAR = 1'798'761'600;  // 2027-01-01T00:00:00Z

// Counts failed levels as well, so comparing the sum with a run's score shows that the score and
// the points recorded per level agree.
int PointsOf(const PlayHistory::Run& run) {
  int sum = 0;
  for (const PlayHistory::Level& level : run.levels)
    for (const int points : level.points) sum += points;
  return sum;
}

std::vector<bool> FailedLevels(const PlayHistory::Run& run) {
  std::vector<bool> failed;
  for (const PlayHistory::Level& level : run.levels) failed.push_back(level.failed);
  return failed;
}

// Two runs of chapter 1, the first with a paid retry, then a third run after the game was closed.
TEST(HistoryScenario, RunsAreWrittenLevelByLevelAndKeptOverARestart) {
  ::Test::GameHarness game(3);
  HistoryManager::SetClock([] { return NEW_YEAR; });
  // Enough to pay for the retry below.
  ProgressManager::Instance()->hazelnuts(100);
  game.StartChapter(0);
  game.PlayLevel();
  game.PressOk();
  game.PlayLevel();
  game.PressOk();
  game.FailLevel();
  // The paid retry continues the same run: the failed level keeps its entry and the new attempt is
  // added after it.
  game.TapNamed("PanelRetry/buttonRetryWithNuts");
  game.PressOk();
  game.PlayLevel();
  game.PressOk();
  game.FailLevel();
  game.TapNamed("PanelRetry/TappedCancel");
  // Starting the chapter again opens a second run, which the restart then interrupts after one
  // level. It is therefore kept with one completed level and not marked as failed.
  game.StartChapter(0);
  game.PlayLevel();
  game.Restart();

  // One hour later, so that the third run can be told from the first two by its start time.
  HistoryManager::SetClock([] { return NEW_YEAR + 3600; });
  const PlayHistory& kept = HistoryManager::Instance()->history();
  ASSERT_EQ(kept.runs.size(), 2u);
  const PlayHistory::Run& first = kept.runs[0];
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.startedAt, NEW_YEAR);
  EXPECT_EQ(first.chapter, 0);
  EXPECT_EQ(first.levelsCompleted, 3);
  EXPECT_TRUE(first.failed);
  // One entry per attempt: two levels won, the third failed, the same level won after the retry,
  // the next one failed. That makes five entries but three completed levels.
  EXPECT_EQ(FailedLevels(first), (std::vector<bool>{false, false, true, false, true}));
  EXPECT_EQ(first.levels[0].numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.levels[0].tapMs.size(), 3u);
  EXPECT_GT(first.score, 0);
  EXPECT_EQ(PointsOf(first), first.score);
  const PlayHistory::Run& second = kept.runs[1];
  EXPECT_EQ(second.id, 2);
  EXPECT_EQ(second.levelsCompleted, 1);
  EXPECT_FALSE(second.failed);
  EXPECT_EQ(PointsOf(second), second.score);

  game.StartChapter(0);
  game.PlayLevel();
  // Waits until the latest level is on disk; reading earlier could find an older state.
  HistoryManager::Instance()->file()->Flush();
  const auto onDisk = HistoryFile::Read(game.folder() / PlayHistory::FILE_NAME);
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(onDisk->runs.size(), 3u);
  // Numbering goes on from the runs loaded after the restart instead of starting again at 1.
  EXPECT_EQ(onDisk->runs[2].id, 3);
  EXPECT_EQ(onDisk->runs[2].startedAt, NEW_YEAR + 3600);
  EXPECT_EQ(onDisk->runs[0].levels.size(), 5u);
}

// A torn or altered file is moved aside under a name of its own, the previous generation is read
// when it can be, and the game records the next run in a fresh file.
TEST(HistoryScenario, ADamagedHistoryIsSetAsideAndPlayGoesOn) {
  struct Case {
    const char* what;
    bool damageBackup;
    std::size_t runsKept;  // read back from the previous generation
    const char* problem;
  };
  // With only the newest file torn, two runs come back: the previous generation was written before
  // the second run's last level, when that run already had its first level. With both generations
  // damaged, nothing is left to read.
  const std::vector<Case> cases = {
      {"a torn tail", false, 2, "the last line is cut short on line 4"},
      {"both generations damaged", true, 0, "its checksum does not match on line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::Test::GameHarness game(4);
    // Each write waited for, so that the previous generation is the one before the last level:
    // the writer would otherwise drop writes that come faster than the disk.
    for (int run = 0; run < 2; ++run) {
      game.StartChapter(0);
      game.PlayLevel();
      HistoryManager::Instance()->file()->Flush();
      game.PressOk();
      game.PlayLevel();
      HistoryManager::Instance()->file()->Flush();
    }
    // The file is altered only after the game has quit, so that no later write replaces the
    // damage.
    game.Quit();
    const fs::path file = game.folder() / PlayHistory::FILE_NAME;
    std::vector<std::uint8_t> bytes = ::Test::ReadBytes(file);
    // Makes sure there is enough content for the ten-byte cut and the change in the middle.
    ASSERT_GT(bytes.size(), 40u);
    std::vector<std::uint8_t> damaged = bytes;
    // Flipping the lowest bit turns a digit into its neighbour, 4 into 5 for example. The length
    // stays the same and the line still looks whole, so only the checksum can reveal the change.
    if (c.damageBackup) {
      // A digit of the first run changed, in both generations.
      damaged[damaged.size() / 2] ^= 1;
      ::Test::WriteBytes(Engine::AtomicFile::BackupPath(file), damaged);
    } else {
      // Losing ten bytes tears the last line and leaves the backup intact.
      damaged.resize(bytes.size() - 10);
    }
    ::Test::WriteBytes(file, damaged);

    game.Restart();
    EXPECT_EQ(HistoryManager::Instance()->history().runs.size(), c.runsKept);
    const std::vector<fs::path> asides = ::Test::DamagedCopies(game.folder(), PlayHistory::FILE_NAME);
    ASSERT_EQ(asides.size(), 1u);
    // The copy set aside must hold the damaged bytes exactly as they were found.
    EXPECT_EQ(::Test::ReadBytes(asides[0]), damaged);
    const std::string expected = "History file " + file.string() + " could not be read (" + c.problem +
                                 "); it was kept as " + asides[0].string();
    EXPECT_EQ(game.log().Count(expected), 1) << ::testing::PrintToString(game.log().Texts());
    // Here the previous generation was unreadable too, so it gets a copy of its own under the .bak
    // name.
    if (c.damageBackup) {
      EXPECT_EQ(::Test::DamagedCopies(game.folder(), PlayHistory::FILE_NAME + std::string(".bak")).size(), 1u);
    }

    game.StartChapter(0);
    game.PlayLevel();
    HistoryManager::Instance()->file()->Flush();
    const auto onDisk = HistoryFile::Read(file);
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->runs.size(), c.runsKept + 1);
    // The next id follows the runs that were recovered: 3 after two kept runs, 1 in a history that
    // starts empty.
    EXPECT_EQ(onDisk->runs.back().id, static_cast<std::int64_t>(c.runsKept) + 1);
  }
}

// The file stays bounded however long one plays: the oldest runs become daily totals.
TEST(HistoryScenario, OldRunsAreFoldedIntoDailyTotals) {
  ::Test::GameHarness game(5);
  // The game must not be running while its history file is replaced.
  game.Quit();
  PlayHistory full;
  // Fills the history to its limit with ids from 1 to MAX_RUNS. The start times are one second
  // apart, beginning exactly one day before NEW_YEAR.
  for (std::size_t i = 0; i < PlayHistory::MAX_RUNS; ++i) {
    PlayHistory::Run run{
        static_cast<std::int64_t>(i) + 1, NEW_YEAR - 86400 + static_cast<std::int64_t>(i), 1, 2, 1000, true, {}};
    run.levels = {{false, {1, 2, 3, 4}, {250, 250, 250, 250}, {400, 400, 400, 400}},
                  {false, {1, 2, 3, 4}, {250, 250, 250, 250}, {100, 100, 0, 0}},
                  {true, {1}, {300}, {367}}};
    full.runs.push_back(std::move(run));
  }
  const std::string text = full.Write();
  ::Test::WriteBytes(game.folder() / PlayHistory::FILE_NAME, {text.begin(), text.end()});

  game.Restart();
  HistoryManager::SetClock([] { return NEW_YEAR; });
  // This run is one more than the limit allows, so the oldest, id 1, has to leave the list.
  game.StartChapter(0);
  game.PlayLevel();
  HistoryManager::Instance()->file()->Flush();
  const auto onDisk = HistoryFile::Read(game.folder() / PlayHistory::FILE_NAME);
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(onDisk->runs.size(), PlayHistory::MAX_RUNS);
  EXPECT_EQ(onDisk->runs.front().id, 2);
  EXPECT_EQ(onDisk->runs.back().id, static_cast<std::int64_t>(PlayHistory::MAX_RUNS) + 1);
  ASSERT_EQ(onDisk->days.size(), 1u);
  // The folded run gives one run, one failure and two completed levels. Best and total score are
  // its stored score of 1000, not the sum of its points, which would be 1600 + 200 + 367 = 2167.
  const PlayHistory::Day& day = onDisk->days[0];
  EXPECT_EQ(std::vector<std::int64_t>(
                {day.day, day.chapter, day.runs, day.failedRuns, day.levels, day.bestScore, day.totalScore}),
            std::vector<std::int64_t>({PlayHistory::DayOf(NEW_YEAR) - 1, 1, 1, 1, 2, 1000, 1000}));
  // The history in memory must have been folded in the same way as the one on disk.
  EXPECT_EQ(HistoryManager::Instance()->history().Write(), onDisk->Write());
}

::Test::ChildProcess::Result Execute(const std::vector<std::string>& arguments) {
  return ::Test::ChildProcess::Run(arguments, {}, 120);
}

// Two bot runs, the first ending on a wrong tap after level 3 (500 / (4 * 0.3^2 + 1) = 367 points a tap), printed as a
// player would print them.
TEST(HistoryScenario, TheSaveToolPrintsABotsRunsAsCsvOneRowPerLevel) {
  const ::Test::TempDir folder;
  const std::string game = std::string(TOLVU_BIN_DIR) + "/tolvu";
  // Both bot runs share one data folder, so the second process finds the first one's history and
  // its run becomes number 2.
  const std::vector<std::string> common = {
      game,         "--headless",           "--assets",     TOLVU_TEST_ASSET_DIR,
      "--data-dir", folder.path().string(), "--config-dir", folder.path().string()};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> command = common;
    command.insert(command.end(), more.begin(), more.end());
    return command;
  };
  // The bot clears three levels and fails the fourth, so this run gives four rows.
  ASSERT_EQ(Execute(with({"--seed", "4", "--autoplay", "chapter=0,failAt=3,delay=0.3"})).exitCode, 0);
  ASSERT_EQ(Execute(with({"--seed", "5", "--autoplay", "chapter=0,levels=1,delay=0.8"})).exitCode, 0);

  const auto printed =
      Execute({std::string(TOLVU_BIN_DIR) + "/tolvu-save", "history", (folder / PlayHistory::FILE_NAME).string()});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  // The date is the wall clock's at each run's start: checked for its form, then set aside.
  const std::regex date(",20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z,");
  std::string csv = printed.out;
  // One date per row: four levels of the first run and one of the second.
  EXPECT_EQ(std::distance(std::sregex_iterator(csv.begin(), csv.end(), date), std::sregex_iterator()), 5);
  csv = std::regex_replace(csv, date, ",DATE,");
  // The run's columns repeat on each of its rows. Run 1 scores 9 taps * 367 = 3303, and its failed
  // level has no taps to list. In run 2 a tap after 0.8 s earns 500 / (4 * 0.8^2 + 1), which gives
  // 140, so three make 420.
  EXPECT_EQ(csv,
            "run,date,chapter,run_levels_completed,run_score,run_failed,level,level_failed,numbers,tap_seconds,"
            "points,level_points\n"
            "1,DATE,1,3,3303,1,1,0,1 2 3,0.300 0.300 0.300,367 367 367,1101\n"
            "1,DATE,1,3,3303,1,2,0,1 2 3,0.300 0.300 0.300,367 367 367,1101\n"
            "1,DATE,1,3,3303,1,3,0,1 2 3,0.300 0.300 0.300,367 367 367,1101\n"
            "1,DATE,1,3,3303,1,4,1,,,,0\n"
            "2,DATE,1,1,420,0,1,0,1 2 3,0.800 0.800 0.800,140 140 140,420\n");

  // A history file that does not exist has to be reported through the exit code.
  EXPECT_EQ(
      Execute({std::string(TOLVU_BIN_DIR) + "/tolvu-save", "history", (folder / "nothing.log").string()}).exitCode, 1);
}

}  // namespace
