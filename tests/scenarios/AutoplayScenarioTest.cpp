/*
 * Plays whole autoplay runs and checks what they print, how they exit and what they save. The
 * tests mostly start the built binary through the shell: RunGame splits its standard output into
 * the bot's lines and the screen events, and CheckLevels compares each level line with scores
 * worked out by hand. One test instead builds the bot inside the process on a GameHarness, because
 * it has to look at the save file at the very moment a line is printed. Expected values rest on
 * fixed tap times, so a change to scoring, prices or rewards shows up here as different totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/OutputLines.h"
#include "app/ScreenReporter.h"
#include "engine/GameObject.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressFile.h"

namespace {

// What one run of the binary left behind. A status of -1 stands both for a run that could not be
// started and for one that did not exit normally, so comparing it with 0 or 2 catches either.
struct GameRun {
  int status = -1;
  std::vector<std::string> lines;    // the bot's level and summary lines
  std::vector<std::string> screens;  // panels shown and hidden, balance changes
  std::string stderrText;
};

// Runs the real game binary on folders of its own, standard output line by line and standard error
// apart.
GameRun RunGame(const std::string& arguments, const std::string& folderToKeep = "") {
  const ::Test::TempDir folder;
  // With folderToKeep the caller owns the folder and can hand it to a second run, which then
  // starts from the first one's save; without it the run begins with no progress.
  const std::string dir = folderToKeep.empty() ? folder.path().string() : folderToKeep;
  const std::string errFile = dir + "/stderr.txt";
  // The shell splits the arguments into separate options because they are pasted in unquoted.
  // Standard error goes to a file, as popen with "r" passes on standard output only.
  const std::string command = std::string(TOLVU_BIN_DIR) + "/tolvu --assets " + TOLVU_TEST_ASSET_DIR + " --data-dir " +
                              dir + " --config-dir " + dir + " " + arguments + " 2>" + errFile;
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  // The whole output is joined before it is split: fgets returns at most 4095 characters at a
  // time, so a longer line arrives in pieces that must not be taken for lines of their own.
  std::string pending;
  while (fgets(buffer.data(), buffer.size(), pipe)) pending += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Only text ended by a newline becomes a line; for "a\nb\n" the loop takes "a", then "b", and
  // stops when find meets no further newline.
  for (std::size_t start = 0, end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = pending.substr(start, end - start);
    // The prefix match relies on "event" being the first key printed. Whatever is neither a panel
    // nor a balance event lands in lines, so an unexpected message there upsets the line count
    // that CheckLevels asserts.
    const bool screen = line.starts_with(R"({"event":"panel")") || line.starts_with(R"({"event":"balance")");
    (screen ? run.screens : run.lines).push_back(std::move(line));
  }
  if (FILE* err = fopen(errFile.c_str(), "r")) {
    while (fgets(buffer.data(), buffer.size(), err)) run.stderrText += buffer.data();
    fclose(err);
  }
  return run;
}

// Expects a run that played the chapter from level 1 without a gap, with count numbers a level and
// each tap after half a second. Its ASSERT checks leave only this function, not the test that
// called it, so a caller goes on after a failure here.
void CheckLevels(const GameRun& run, int chapter, int levels, int count) {
  ASSERT_EQ(run.status, 0) << run.stderrText;
  // One line for each level, and the summary after them.
  ASSERT_EQ(run.lines.size(), static_cast<std::size_t>(levels + 1));
  int score = 0;
  for (int level = 1; level <= levels; ++level) {
    const auto line = nlohmann::json::parse(run.lines[static_cast<std::size_t>(level - 1)]);
    SCOPED_TRACE(run.lines[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(line.at("event"), "level");
    EXPECT_EQ(line.at("chapter"), chapter);
    EXPECT_EQ(line.at("level"), level);
    const auto numbers = line.at("numbers").get<std::vector<int>>();
    ASSERT_EQ(static_cast<int>(numbers.size()), count);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_LE(numbers.back(), 9);
    if (count == 9) {
      EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    // Exact comparison works because 0.5 has an exact binary form, so it survives the trip through
    // text and double unchanged; the same goes for the 0.25 used further down.
    EXPECT_EQ(line.at("tapTimes"), std::vector<float>(static_cast<std::size_t>(count), 0.5f));
    EXPECT_EQ(line.at("points"), std::vector<int>(static_cast<std::size_t>(count), 250));
    // The score in each line is the running total: with three numbers it is 750 after level 1,
    // 1500 after level 2 and 15000 after level 20.
    score += 250 * count;
    EXPECT_EQ(line.at("chapterScore"), score);
  }
}

}  // namespace

TEST(AutoplayScenario, ChapterZeroIsPlayedToTheEnd) {
  const GameRun run = RunGame("--headless --seed 3 --autoplay chapter=0");
  CheckLevels(run, 0, 20, 3);
  // CheckLevels may have given up on an empty run, and back() on an empty vector is undefined.
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(),
            R"({"event":"summary","chapter":0,"levelsCompleted":20,"chapterScore":15000,"failed":false})");
  // Compares whole lines, so both the key order and the spelling of the printed JSON matter.
  const auto shown = [&](const char* line) {
    return std::find(run.screens.begin(), run.screens.end(), line) != run.screens.end();
  };
  EXPECT_TRUE(shown(R"({"event":"panel","name":"MenuController","shown":true})"));
  EXPECT_TRUE(shown(R"({"event":"panel","name":"PanelChapterEnd","shown":true})"));
  // 57 hazelnuts have landed when the chapter ends; the last level's 3 are still flying and are
  // credited when the game quits.
  EXPECT_TRUE(shown(R"({"event":"balance","hazelnuts":57})"));
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(run.screens.back(), R"({"event":"balance","hazelnuts":60})");
}

// Two processes share one folder: the first finishes chapter 0, which opens chapter 1 for the
// second. The result is read back with the separate save tool, so the file itself is checked and
// not the game's memory of it.
TEST(AutoplayScenario, RunsRecordBestValuesAndUnlockInTheProgressFile) {
  const ::Test::TempDir folder;
  ASSERT_EQ(RunGame("--headless --seed 8 --autoplay chapter=0", folder.path().string()).status, 0);
  ASSERT_EQ(RunGame("--headless --seed 9 --autoplay chapter=1,failAt=3", folder.path().string()).status, 0);

  const std::string command =
      std::string(TOLVU_BIN_DIR) + "/tolvu-save show " + (folder.path() / "gamedata.dat").string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) text += buffer.data();
  // Checked before parsing, since the parser would throw on the output of a tool that failed.
  ASSERT_EQ(pclose(pipe), 0) << text;
  const auto file = nlohmann::json::parse(text);
  EXPECT_EQ(file.at("intValues").at("lastUnlockedChapter"), 1);
  EXPECT_EQ(file.at("intValues").at("lastSelectedChapter"), 1);
  // The failed run still counts: failAt=3 lets three levels be completed before the wrong tap, and
  // those three are kept as the best of chapter 1.
  EXPECT_EQ(file.at("objectValues").at("chapterBestLevels"), (std::vector<int>{20, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(file.at("objectValues").at("chapterBestScores").at(0), 15000);
  EXPECT_EQ(file.at("objectValues").at("chapterBestScores").at(1), 3 * 4 * 250);
  EXPECT_EQ(file.at("boolValues").at("is_data_transfer_completed"), true);
}

// The writer keeps only the newest save waiting, so a run killed just after a report had lost
// levels it had printed: each level is on disk when it is reported, whether the bot waits for the
// disk or the run's lines hold the report back while the frames go on, and the lines keep their
// order either way.
TEST(AutoplayScenario, EachLevelReportedIsOnDiskAlreadyAndTheLinesKeepTheirOrder) {
  // BotWaits leaves outputOnceSaved unset and prints straight to the test. The other two send
  // their lines through an OutputLines component, with waitForDisk on for LinesWait and off for
  // LinesHoldBack.
  enum class Way { BotWaits, LinesWait, LinesHoldBack };
  std::vector<std::vector<std::string>> printed;
  for (const Way way : {Way::BotWaits, Way::LinesWait, Way::LinesHoldBack}) {
    SCOPED_TRACE(static_cast<int>(way));
    ::Test::GameHarness game(5);
    std::vector<std::string> lines, mismatches;
    int reported = 0;
    // Runs inside the report itself, so the file is read before the game can go on to another
    // frame. Lines other than level reports are not checked against the disk but are still kept
    // for the comparison of order.
    const auto print = [&](const std::string& line) {
      lines.push_back(line);
      const auto report = nlohmann::json::parse(line);
      if (report.at("event") != "level") return;
      ++reported;
      const auto onDisk = ZV::Progress::ProgressFile::Read(game.folder() / "gamedata.dat");
      const auto* arrays = onDisk.record.objectValues.Find("chapterBestLevels");
      const auto* levels = arrays ? std::get_if<std::shared_ptr<std::vector<std::int32_t>>>(arrays) : nullptr;
      // Element 0 belongs to chapter 0. A missing file, key or array gives -1, which is below any
      // level number and so counts as a mismatch.
      const int best = levels && *levels && !(*levels)->empty() ? (**levels)[0] : -1;
      // A line held back may come after the next level's save too.
      if (best < report.at("level").get<int>())
        mismatches.push_back("level " + report.at("level").dump() + " reported, " + std::to_string(best) + " on disk");
    };
    OutputLines* output = nullptr;
    if (way != Way::BotWaits) {
      output = game.scene().CreateGameObject("OutputLines")->AddComponent<OutputLines>();
      output->print = print;
      output->waitForDisk = way == Way::LinesWait;
    }
    // The screen reporter and the bot share one route, so their lines interleave in a single
    // order. The lambdas look at output when they are called; null means printing directly.
    game.scene().CreateGameObject("ScreenReporter")->AddComponent<ScreenReporter>()->output =
        [&](const std::string& line) { output ? output->Print(line) : print(line); };
    auto* bot = game.scene().CreateGameObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->plan.levels = 6;
    bot->quitAtEnd = false;
    bot->output = [&](const std::string& line) { output ? output->Print(line) : print(line); };
    if (output) bot->outputOnceSaved = [&](const std::string& line) { output->PrintOnceSaved(line); };
    game.Seconds(120);
    ASSERT_TRUE(bot->finished());
    EXPECT_EQ(reported, 6);
    // front() is evaluated only when the check fails, and then the vector has an element.
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    printed.push_back(lines);
  }
  // The three passes use the same seed, so the lines must be identical, not just alike. A failed
  // ASSERT in the loop leaves the test, so all three entries exist here.
  EXPECT_EQ(printed[1], printed[0]);
  EXPECT_EQ(printed[2], printed[0]);
}

// A fresh folder has only chapter 0 unlocked, hence the warning on standard error. Nine numbers a
// level at 250 points make 2250, and five levels make 11250.
TEST(AutoplayScenario, ChapterElevenShowsOneToNineEveryLevel) {
  const GameRun run = RunGame("--headless --seed 4 --autoplay chapter=11,levels=5");
  EXPECT_NE(
      run.stderrText.find("Autoplay: chapter 11 is not open yet (the last unlocked is 0), so it is started directly"),
      std::string::npos);
  CheckLevels(run, 11, 5, 9);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(),
            R"({"event":"summary","chapter":11,"levelsCompleted":5,"chapterScore":11250,"failed":false})");
}

// The total is the same 15000 as in a run without a mistake, so the retry after level 2 neither
// loses nor adds points.
TEST(AutoplayScenario, ARetryByVideoGoesOnAndNextStartsTheNewChapterFromItsPanel) {
  const GameRun run =
      RunGame("--headless --seed 4 --ads fill,latency=0.5,length=5 --autoplay chapter=0,failAt=2,retry=video,end=next");
  CheckLevels(run, 0, 20, 3);
  EXPECT_EQ(run.lines.back(),
            R"({"event":"summary","chapter":0,"levelsCompleted":20,"chapterScore":15000,"failed":false})");
  // Gives the position of the first such line, or the size of screens when there is none, which
  // the two ASSERT_LT checks rule out before the positions are used.
  const auto at = [&](const char* line) {
    return std::find(run.screens.begin(), run.screens.end(), line) - run.screens.begin();
  };
  const auto retryShown = at(R"({"event":"panel","name":"PanelRetry","shown":true})");
  const auto endHidden = at(R"({"event":"panel","name":"PanelChapterEnd","shown":false})");
  ASSERT_LT(retryShown, static_cast<std::ptrdiff_t>(run.screens.size()));
  ASSERT_LT(endHidden, static_cast<std::ptrdiff_t>(run.screens.size()));
  // The very next screen event must be the panel closing: no other panel or balance change comes
  // between the offer and its end.
  EXPECT_EQ(run.screens[static_cast<std::size_t>(retryShown + 1)],
            R"({"event":"panel","name":"PanelRetry","shown":false})");
  EXPECT_EQ(run.screens[static_cast<std::size_t>(endHidden + 1)],
            R"({"event":"panel","name":"PanelLevelStart","shown":true})")
      << "next opens the level panel of the new chapter";
}

// Each level of chapter 0 brings 3 hazelnuts. Failing after 9 levels leaves 27, enough for the
// price of 25; the remaining 11 levels add 33 to the 2 left over, giving 35. Failing after 1 level
// leaves 3, so the retry is refused and the run ends with 750 points.
TEST(AutoplayScenario, ARetryForHazelnutsIsPaidWhenTheyAreThereAndEndsTheRunWhenNot) {
  const GameRun paid = RunGame("--headless --seed 4 --ads nofill --autoplay chapter=0,failAt=9,retry=nuts,end=menu");
  CheckLevels(paid, 0, 20, 3);
  EXPECT_NE(std::find(paid.screens.begin(), paid.screens.end(), R"({"event":"balance","hazelnuts":2})"),
            paid.screens.end())
      << "27 hazelnuts less the price of 25";
  EXPECT_EQ(paid.screens.back(), R"({"event":"balance","hazelnuts":35})") << "2 and the 11 levels after the retry";

  const GameRun refused = RunGame("--headless --seed 4 --ads nofill --autoplay chapter=0,failAt=1,retry=nuts");
  ASSERT_EQ(refused.status, 0) << refused.stderrText;
  EXPECT_EQ(refused.lines.back(),
            R"({"event":"summary","chapter":0,"levelsCompleted":1,"chapterScore":750,"failed":true})");
}

// With failAt=2 two levels are completed and the wrong tap falls in the third, which prints no
// level line: two levels and the summary make three lines. Tapping after 0.25 s earns 400 points
// instead of 250, and 18 taps make 7200.
TEST(AutoplayScenario, AWrongTapEndsTheRunAtThePlannedLevel) {
  const GameRun run = RunGame("--headless --seed 5 --autoplay chapter=11,failAt=2,delay=0.25");
  ASSERT_EQ(run.status, 0) << run.stderrText;
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(run.lines[0]).at("tapTimes"), std::vector<float>(9, 0.25f));
  EXPECT_EQ(run.lines.back(),
            R"({"event":"summary","chapter":11,"levelsCompleted":2,"chapterScore":7200,"failed":true})");
}

// Each run gets a folder of its own, so the second cannot be swayed by progress the first one
// saved.
TEST(AutoplayScenario, TheSameSeedPlaysTheSameGame) {
  const GameRun first = RunGame("--headless --seed 11 --autoplay chapter=3,levels=12");
  const GameRun second = RunGame("--headless --seed 11 --autoplay chapter=3,levels=12");
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.lines, second.lines);
}

TEST(AutoplayScenario, MalformedCommandLinesExitWithStatusTwo) {
  // RunGame puts these arguments last and the shell removes the redirection after them, so a bare
  // --seed really has no value following it.
  const std::pair<const char*, const char*> cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --autoplay chapter=12", "chapter '12' is not between 0 and 11"},
      {"--headless --autoplay levels=3", "chapter=C is required"},
      {"--headless --autoplay chapter=1,speed=2", "unknown key 'speed'"},
      {"--headless --autoplay chapter=1,delay=-1", "delay '-1'"},
      {"--headless --autoplay chapter=1,retry=maybe", "retry 'maybe' is not nuts, video or no"},
      {"--headless --autoplay chapter=1,end=later", "end 'later' is not menu or next"},
      {"--seed", "option --seed needs a value"},
      {"--window 10x", "bad --window '10x'"},
  };
  for (const auto& [arguments, message] : cases) {
    const GameRun run = RunGame(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.lines.empty()) << arguments;
    EXPECT_NE(run.stderrText.find(message), std::string::npos) << arguments << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find("usage: tolvu"), std::string::npos) << arguments;
  }
}
