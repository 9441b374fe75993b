#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressFile.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

namespace fs = std::filesystem;
using ZV::Progress::ProgressFile;
using ZV::Progress::ProgressRecord;

// The real game binary, headless, with its data and settings in the folder.
::Test::ChildProcess::Result RunGame(const fs::path& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {std::string(TOLVU_BIN_DIR) + "/tolvu",
                                      "--headless",
                                      "--assets",
                                      TOLVU_TEST_ASSET_DIR,
                                      "--data-dir",
                                      folder.string(),
                                      "--config-dir",
                                      folder.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return ::Test::ChildProcess::Run(command, {}, 120);
}

struct Best {
  std::vector<std::int32_t> levels;
  std::vector<float> scores;
};

Best BestOf(const ProgressRecord& record) {
  Best best;
  if (const auto* levels = record.objectValues.Find("chapterBestLevels"))
    if (const auto* array = std::get_if<ProgressRecord::IntArray>(levels)) best.levels = **array;
  if (const auto* scores = record.objectValues.Find("chapterBestScores"))
    if (const auto* array = std::get_if<ProgressRecord::FloatArray>(scores)) best.scores = **array;
  return best;
}

// Players double-click, and a desktop game opens twice on one data folder. The first instance
// holds the folder; the second says so, plays, and saves nothing, so its record (loaded before the
// first one's progress) never replaces the first one's.
TEST(ProgressScenario, TwoGamesOnOneFolderLeaveBothGenerationsWholeAndNoBestValueLower) {
  const ::Test::TempDir folder;
  const fs::path file = folder / "gamedata.dat";
  ASSERT_EQ(RunGame(folder.path(), {"--seed", "1", "--autoplay", "chapter=0,levels=5"}).exitCode, 0);
  const Best before = BestOf(ProgressFile::Read(file).record);
  ASSERT_EQ(before.levels.at(0), 5);

  // The first plays the whole chapter; the second starts once the first holds the folder and
  // plays three slow levels in short frames, so that its saves would come after the first has ended.
  ::Test::ChildProcess::Result first, second;
  std::thread firstGame([&] {
    first = RunGame(folder.path(), {"--seed", "2", "--frame-time", "0.005", "--autoplay", "chapter=0"});
  });
  // The first has the folder once its start save is written (the lock comes before it). Taking
  // the lock here to see would keep the first one out.
  const auto written = fs::last_write_time(file);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (std::error_code ignored; fs::last_write_time(file, ignored) == written;) {
    if (std::chrono::steady_clock::now() > deadline) break;  // the assertions below tell what went wrong
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  second = RunGame(folder.path(), {"--seed", "3", "--frame-time", "0.001", "--autoplay", "chapter=0,levels=3,delay=5"});
  firstGame.join();

  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The summary line; the balance of hazelnuts still flying at the end may follow it.
  const std::size_t at = first.out.rfind("{\"event\":\"summary\"");
  const auto summary = nlohmann::json::parse(
      at == std::string::npos ? std::string() : first.out.substr(at, first.out.find('\n', at) - at), nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << first.out;
  EXPECT_EQ(summary.value("levelsCompleted", 0), 20) << first.out;
  EXPECT_NE(second.out.find("\"levelsCompleted\":3,"), std::string::npos) << second.out;
  const std::string lockedOut = "is in use by another instance of the game; this one plays without saving";
  EXPECT_EQ(first.err.find(lockedOut), std::string::npos) << first.err;
  EXPECT_NE(second.err.find(lockedOut), std::string::npos) << second.err;

  const auto main = ProgressFile::Read(file);
  const auto backup = ProgressFile::Read(Engine::AtomicFile::BackupPath(file));
  ASSERT_EQ(main.source, ProgressFile::Source::Main);
  ASSERT_EQ(backup.source, ProgressFile::Source::Main);
  EXPECT_TRUE(::Test::DamagedCopies(folder.path(), "gamedata.dat").empty());
  EXPECT_TRUE(::Test::DamagedCopies(folder.path(), "gamedata.dat.bak").empty());
  const Best after = BestOf(main.record);
  ASSERT_EQ(after.levels.size(), before.levels.size());
  ASSERT_EQ(after.scores.size(), before.scores.size());
  for (std::size_t chapter = 0; chapter < before.levels.size(); ++chapter) {
    EXPECT_GE(after.levels[chapter], before.levels[chapter]) << "chapter " << chapter;
    EXPECT_GE(after.scores[chapter], before.scores[chapter]) << "chapter " << chapter;
  }
  EXPECT_EQ(after.levels[0], 20) << "the first game's whole chapter";
  EXPECT_EQ(after.scores[0], summary.value("chapterScore", 0.0f));
  const Best previous = BestOf(backup.record);
  for (std::size_t chapter = 0; chapter < previous.levels.size(); ++chapter)
    EXPECT_LE(previous.levels[chapter], after.levels[chapter]) << "the backup is an earlier generation";
}

// A file whose best-level and best-score arrays hold each other's element type used to abort the
// game at the first completed level, start after start.
TEST(ProgressScenario, ArraysOfTheOtherElementTypeNoLongerStopTheGame) {
  const ::Test::TempDir folder;
  ProgressRecord record;
  record.boolValues.Set("is_data_transfer_completed", true);
  record.intValues.Set("hazelnuts", 730);
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<float>>(12, 7.0f));
  record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<std::int32_t>>(12, 900));
  ::Test::WriteBytes(folder / "gamedata.dat", ZV::Progress::ProgressStream::Write(record));

  const auto run = RunGame(folder.path(), {"--seed", "4", "--autoplay", "chapter=0,levels=2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("chapterBestLevels holds an array of another type than System.Int32[]; starting it afresh"),
            std::string::npos)
      << run.err;
  const auto saved = ProgressFile::Read(folder / "gamedata.dat");
  const Best best = BestOf(saved.record);
  ASSERT_EQ(best.levels.size(), 12u);
  EXPECT_EQ(best.levels[0], 2);
  EXPECT_EQ(best.scores.at(0), 1500);
  EXPECT_GE(*saved.record.intValues.Find("hazelnuts"), 730) << "the rest of the progress is kept";
}

}  // namespace
