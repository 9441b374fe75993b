/*
 * Runs the game's progress store and model over a temporary folder, changes and saves them, then
 * starts them again over the same folder, so that what the second start reads can come only from
 * disk. Other tests prepare the folder first, with a settings file in the earlier format or a
 * gamedata.dat built from a record, and check what a start makes of it. Values, whole log lines
 * and the raw store are compared, because a corrected value and its warning belong together. The
 * first start sits in a block of its own and is destroyed before the next one opens the folder.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/SettingsStore.h"
#include "game/progress/ProgressManager.h"
#include "game/progress/TolviLegacyPrefs_.h"
#include "support/Files.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/gameprogress/ProgressStream.h"

using namespace Engine;

namespace {

// One start of the game's progress: the store and the model in a scene, over the files of a folder
// that outlives the start.
struct Start {
  // Declared first so that it is destroyed last: the application is built on this backend and has
  // to go before it. The log is a member too, so it is already capturing when the constructor body
  // builds the application.
  HeadlessBackend backend;
  std::unique_ptr<Application> app;
  LogCapture log;

  // The application is made in the body, not in the initializer list, so the messages logged while
  // progress loads land in the log member. Tests rely on this when they look for start-up lines.
  explicit Start(const std::filesystem::path& folder) {
    app = std::make_unique<Application>(backend, ::Test::RunConfig(folder));
    Scene& scene = app->scene();
    scene.BeginBuild();
    scene.CreateGameObject("GameProgress")->AddComponent<ZV::Progress::GameProgress>();
    scene.CreateGameObject("ProgressManager")->AddComponent<ProgressManager>();
    scene.EndBuild();
  }
  // Goes through the static instance, not through something this Start keeps, so it is meaningful
  // only while one Start is alive.
  ProgressManager& progress() { return *ProgressManager::Instance(); }
  // Compares the whole text and ignores the level. Tests that look for part of a line use
  // log.Count() instead.
  bool Logged(const std::string& text) const {
    for (const LogLine& line : log.lines())
      if (line.text == text) return true;
    return false;
  }
};

}  // namespace

TEST(PlayerProgress, AFreshInstallReadsDefaultsAndSavesThemAll) {
  ::Test::TempDir folder;
  {
    Start start(folder.path());
    ProgressManager& progress = start.progress();
    // Nothing is in the folder yet, so these are the defaults: zeros, and twelve zeros in each
    // array, one for each chapter.
    EXPECT_EQ(progress.hazelnuts(), 0);
    EXPECT_EQ(progress.lastUnlockedChapter(), 0);
    EXPECT_EQ(progress.lastSelectedChapter(), 0);
    EXPECT_EQ(progress.chapterBestLevels(), std::vector<std::int32_t>(12, 0));
    EXPECT_EQ(progress.chapterBestScores(), std::vector<float>(12, 0));
    // The carry-over reports completion even when there was nothing to carry; that is what marks
    // it as done for the second start.
    EXPECT_TRUE(start.Logged(" >>> DATA TRANSFER IS COMPLETED"));
    progress.Save();
  }
  Start again(folder.path());
  // Looks in the store beneath the model. The getters would give 0 for a missing key as well as
  // for a saved zero, so they could not show that the defaults were written.
  const auto& data = ZV::Progress::GameProgress::Instance()->data;
  for (const char* key : {"hazelnuts", "lastUnlockedChapter", "lastSelectedChapter"})
    EXPECT_TRUE(data.intValues.Contains(key)) << key;
  for (const char* key : {"chapterBestLevels", "chapterBestScores"})
    EXPECT_TRUE(data.objectValues.Contains(key)) << key;
  // This flag is what makes the second start skip the carry-over.
  EXPECT_TRUE(data.boolValues.Contains("is_data_transfer_completed"));
  // The second start logs the unlocked chapter and skips the carry-over.
  const std::vector<std::string> texts = again.log.Texts();
  // The position is kept, not just the presence, because the line right before it is checked too.
  const auto notRequired = std::find(texts.begin(), texts.end(), " >>> DATA TRANSFER IS NOT REQUIRED");
  // Both assertions guard the step back below: end() would mean the line was never logged, and
  // begin() that no line stands before it.
  ASSERT_NE(notRequired, texts.end());
  ASSERT_NE(notRequired, texts.begin());
  EXPECT_EQ(*(notRequired - 1), "0");
  EXPECT_FALSE(again.Logged(" >>> DATA TRANSFER IS COMPLETED"));
}

TEST(PlayerProgress, ArraysAreHandedOutByReferenceAndSurviveARestart) {
  ::Test::TempDir folder;
  {
    Start start(folder.path());
    // Writes through the returned reference, with no setter involved. If the accessor handed out a
    // copy, the second start would read 0 here.
    start.progress().chapterBestScores()[3] = 4321;
    start.progress().chapterBestLevels()[3] = 7;
    start.progress().Save();
  }
  Start again(folder.path());
  // An exact comparison is fine for this float, since 4321 is a whole number that a float holds
  // exactly.
  EXPECT_EQ(again.progress().chapterBestScores()[3], 4321);
  EXPECT_EQ(again.progress().chapterBestLevels()[3], 7);
}

TEST(PlayerProgress, PurchaseChapterSpendsWithoutCheckingAndSaves) {
  ::Test::TempDir folder;
  {
    Start start(folder.path());
    // Chapter 2 costs 200 here: 250 before the purchase, 50 after it.
    start.progress().hazelnuts(250);
    start.progress().PurchaseChapter(2);
    EXPECT_EQ(start.progress().lastUnlockedChapter(), 2);
    EXPECT_EQ(start.progress().hazelnuts(), 50);
  }
  // The block above makes no Save() call of its own, so the 50 read here was written without one.
  Start again(folder.path());
  EXPECT_EQ(again.progress().hazelnuts(), 50) << "the purchase was saved";
  // chapterNumberCount() is static and takes no chapter, so the selection is made first. The 9 is
  // the same factor that the highest score of chapter 11 is built from further down.
  again.progress().lastSelectedChapter(11);
  EXPECT_EQ(ProgressManager::chapterNumberCount(), 9);
}

TEST(PlayerProgress, AChapterIndexOutsideTheTablesIsBroughtBackIntoRange) {
  // The tables have twelve entries, so 0 to 11 are valid. Values below go to 0 and values above to
  // 11; both ends are listed with their nearest neighbours outside, -1 and 12, where an off-by-one
  // would show.
  const struct { int stored, used; } cases[] = {{-1, 0}, {0, 0}, {11, 11}, {12, 11}, {57, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ::Test::TempDir folder;
    {
      Start start(folder.path());
      // The setters store the number as given, even 57. The correction happens when the next start
      // loads it, which is why the warning can still name the stored value.
      start.progress().lastSelectedChapter(c.stored);
      start.progress().lastUnlockedChapter(c.stored);
      start.progress().Save();
    }
    Start again(folder.path());
    EXPECT_EQ(again.progress().lastSelectedChapter(), c.used);
    EXPECT_EQ(again.progress().lastUnlockedChapter(), c.used);
    for (const char* key : {"lastSelectedChapter", "lastUnlockedChapter"}) {
      // For a stored 57 this gives "Progress: lastSelectedChapter 57 is not a chapter; using 11".
      const std::string warning = fmt::format("Progress: {0} {1} is not a chapter; using {2}", key, c.stored, c.used);
      // Compares two booleans, so it checks both ways: a corrected value must be reported, and a
      // value already in range must not be.
      EXPECT_EQ(again.Logged(warning), c.stored != c.used) << warning;
    }
  }
}

TEST(LegacyProgress, EarlierEntriesAreCarriedOverOnce) {
  ::Test::TempDir folder;
  // What the earlier version left in the settings file.
  SettingsStore settings(folder.path() / SettingsStore::FILE_NAME);
  // Each entry has a counterpart checked below. ChapterScore4 is in thousandths, so 12345 becomes
  // 12.345 points.
  settings.SetInt("Hazelnuts", 730);
  settings.SetInt("PlayerUnlockedLastChapter", 5);
  settings.SetInt("TutorialShown", 1);
  settings.SetInt("ChapterBestLevel4", 20);
  settings.SetFloat("ChapterScore4", 12345.0f);
  settings.SetInt("ChapterBestLevel1", 13);
  // Chapter 0 is stored as locked on purpose, to show that the load unlocks it regardless.
  settings.SetString("ChaptersUnlocked", TolviLegacyPrefs_::EncodeBoolArray({false, true, true}));
  // The settings have to be on disk before the start reads them, so a failure here ends the test
  // rather than showing up as wrong progress.
  ASSERT_TRUE(settings.Save());
  ASSERT_TRUE(settings.Flush());
  {
    Start start(folder.path());
    ProgressManager& progress = start.progress();
    EXPECT_EQ(progress.hazelnuts(), 730);
    EXPECT_EQ(progress.lastUnlockedChapter(), 5);
    // No earlier entry names a selected chapter, so the default stands.
    EXPECT_EQ(progress.lastSelectedChapter(), 0);
    EXPECT_TRUE(progress.isTutorialShown());
    EXPECT_EQ(progress.chapterBestLevels()[4], 19) << "a finished chapter is carried over as 19";
    EXPECT_EQ(progress.chapterBestLevels()[1], 13);
    EXPECT_FLOAT_EQ(progress.chapterBestScores()[4], 12.345f);
    EXPECT_EQ(TolviLegacyPrefs_::Instance()->unlockedChapters_, (std::vector<bool>{true, true, true}))
        << "chapter 0 is always unlocked";
    EXPECT_TRUE(start.Logged(" >>> DATA TRANSFER IS COMPLETED"));
    // Differs from the 730 still in the settings file. Were the carry-over to run again, the
    // second start would read 730 instead of 10.
    progress.hazelnuts(10);
    progress.Save();
  }
  Start again(folder.path());
  EXPECT_EQ(again.progress().hazelnuts(), 10) << "the carry-over does not run a second time";
  EXPECT_TRUE(SettingsStore::Main().HasKey("Hazelnuts")) << "the earlier entries are left as they were";
}

TEST(LegacyProgress, BooleanArraysDecodeAndDamageIsReported) {
  ::Test::TempDir folder;
  // No progress objects are made here: the functions under test are static, and GetBoolArray()
  // reads the main settings store, which the test fills directly.
  HeadlessBackend backend;
  Application app(backend, ::Test::RunConfig(folder.path()));
  SettingsStore& settings = SettingsStore::Main();
  // Three flags are counted in the four bytes 03 00 00 00, low byte first. The flags follow from
  // the lowest bit up, so true, false, true is binary 101, or 05.
  EXPECT_EQ(TolviLegacyPrefs_::EncodeBoolArray({true, false, true}), "AgMAAAAF");  // 02 03 00 00 00 05

  // An empty error means that nothing may be logged.
  struct Case {
    std::string stored;
    std::vector<bool> flags;
    std::string error;
  };
  // Missing flag bytes are filled with false and surplus bits are ignored, both silently. The
  // entries with an error give an empty array and exactly one log line.
  const Case cases[] = {
      {"AgMAAAAF", {true, false, true}, ""},
      {"AgoAAAAF", {true, false, true, false, false, false, false, false, false, false}, ""},  // flags beyond the bytes
      {"AgEAAAD/", {true}, ""},                                          // stored bits beyond the count dropped
      {"AgMAAA==", {}, "Corrupt preference file for ChaptersUnlocked"},  // 4 bytes
      {"AQMAAAAF", {}, "ChaptersUnlocked is not a boolean array"},
      {"not base64!", {}, "Corrupt preference file for ChaptersUnlocked"},
      {"Av///38A", {}, "Corrupt preference file for ChaptersUnlocked"},  // a count no earlier version wrote
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the comparison below sees no lines from the case before.
    LogCapture log;
    settings.SetString("ChaptersUnlocked", c.stored);
    EXPECT_EQ(TolviLegacyPrefs_::GetBoolArray("ChaptersUnlocked"), c.flags) << c.stored;
    // The whole list is compared, level included, so an extra line fails as surely as a missing
    // one.
    const std::vector<LogLine> expected =
        c.error.empty() ? std::vector<LogLine>{} : std::vector<LogLine>{{LogLevel::Error, c.error}};
    EXPECT_EQ(log.lines(), expected) << c.stored;
  }
  settings.DeleteKey("ChaptersUnlocked");
  // With the key gone, the default value and size decide the result: twelve times false. Without
  // them the result is empty, as it is for damaged data, but no damage is involved.
  EXPECT_EQ(TolviLegacyPrefs_::GetBoolArray("ChaptersUnlocked", false, 12), std::vector<bool>(12, false));
  EXPECT_TRUE(TolviLegacyPrefs_::GetBoolArray("ChaptersUnlocked").empty());
}

TEST(LegacyProgress, ADamagedUnlockStringStillCompletesTheCarryOver) {
  ::Test::TempDir folder;
  SettingsStore settings(folder.path() / SettingsStore::FILE_NAME);
  // One of the damaged strings from the table above, now met during a real start.
  settings.SetString("ChaptersUnlocked", "AgMAAA==");
  // An intact entry next to the damaged one, to show that the error does not stop the rest from
  // being carried over.
  settings.SetInt("Hazelnuts", 5);
  ASSERT_TRUE(settings.Save());
  ASSERT_TRUE(settings.Flush());
  Start start(folder.path());
  EXPECT_TRUE(start.Logged("Corrupt preference file for ChaptersUnlocked"));
  EXPECT_TRUE(start.Logged(" >>> DATA TRANSFER IS COMPLETED"));
  EXPECT_EQ(start.progress().hazelnuts(), 5);
}

// A file whose best-level or best-score array holds the other element type made every completed
// level throw, start after start.
TEST(PlayerProgress, ChapterArraysOfTheOtherElementTypeStartAfreshAndTheRestIsKept) {
  ::Test::TempDir folder;
  // The file is built directly as a record, since the model's own arrays have the right element
  // types and could not produce it.
  ZV::Progress::ProgressRecord record;
  // Marks the carry-over as done, so that the start only loads what the file holds.
  record.boolValues.Set("is_data_transfer_completed", true);
  record.intValues.Set("hazelnuts", 730);
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<float>>(12, 4.0f));
  record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<std::int32_t>>(12, 900));
  ::Test::WriteBytes(folder / "gamedata.dat", ZV::Progress::ProgressStream::Write(record));
  {
    Start start(folder.path());
    ProgressManager& progress = start.progress();
    // Twelve zeros, not 4 or 900: the elements are not converted to the expected type.
    EXPECT_EQ(progress.chapterBestLevels(), std::vector<std::int32_t>(12, 0));
    EXPECT_EQ(progress.chapterBestScores(), std::vector<float>(12, 0));
    EXPECT_TRUE(start.Logged(
        "Progress: chapterBestLevels holds an array of another type than System.Int32[]; starting it afresh"));
    EXPECT_TRUE(start.Logged(
        "Progress: chapterBestScores holds an array of another type than System.Single[]; starting it afresh"));
    EXPECT_EQ(progress.hazelnuts(), 730);
    progress.chapterBestLevels()[1] = 6;
    progress.Save();
  }
  Start again(folder.path());
  EXPECT_EQ(again.progress().chapterBestLevels()[1], 6);
  // The save wrote arrays of the right type, so there is nothing left to report.
  EXPECT_EQ(again.log.Count("another type"), 0);
}

// A best score of 3e38 was never beaten, a best level of INT_MAX filled the bar, a balance of
// 2e9 overflowed at the next level's hazelnuts: values beyond what play can reach are damaged
// entries, dropped with a warning, and what play can reach is kept to its last unit.
TEST(PlayerProgress, StoredValuesBeyondWhatTheGameCanReachAreDamagedEntries) {
  // The highest score depends on the chapter: 500 * 3 * 20 is 30000 for chapter 0, and 500 * 9 *
  // 20 is 90000 for chapter 11. Floats hold these and the numbers one above exactly, so the cases
  // can test the limit to the unit.
  const float mostOfChapter0 = 500.0f * 3 * 20;
  const float mostOfChapter11 = 500.0f * 9 * 20;
  // Levels and scores come together: when they are empty, the record gets neither array and the
  // kept ones are not checked.
  struct Case {
    int hazelnuts;
    std::vector<std::int32_t> levels;
    std::vector<float> scores;
    std::vector<std::string> warnings;
    // What the game keeps of them.
    std::vector<std::int32_t> keptLevels;
    std::vector<float> keptScores;
  };
  // The first case sits exactly on the limits and must pass without a warning. The second goes
  // past them, partly by one unit (21, 40001, 90001), with valid neighbours 3 and 5 that must
  // survive. The third has a negative balance and no arrays.
  const Case cases[] = {
      {1'000'000'000,
       {20, 0, 1, 19, 20, 20, 20, 20, 20, 20, 20, 20},
       {mostOfChapter0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, mostOfChapter11},
       {},
       {20, 0, 1, 19, 20, 20, 20, 20, 20, 20, 20, 20},
       {mostOfChapter0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, mostOfChapter11}},
      {2'000'000'000,
       {std::numeric_limits<std::int32_t>::max(), 21, -1, 3, 0, 0, 0, 0, 0, 0, 0, 0},
       {3e38f, 500.0f * 4 * 20 + 1, -1, 5, 0, 0, 0, 0, 0, 0, 0, mostOfChapter11 + 1},
       {"Progress: hazelnuts 2000000000 is beyond what the game can reach; it was left out",
        "Progress: chapterBestLevels[0] 2147483647 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestLevels[1] 21 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestLevels[2] -1 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestScores[0] 3e+38 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestScores[1] 40001 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestScores[2] -1 is beyond what the game can reach; it was set to 0",
        "Progress: chapterBestScores[11] 90001 is beyond what the game can reach; it was set to 0"},
       {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-5, {}, {}, {"Progress: hazelnuts -5 is beyond what the game can reach; it was left out"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hazelnuts);
    ::Test::TempDir folder;
    ZV::Progress::ProgressRecord record;
    record.boolValues.Set("is_data_transfer_completed", true);
    record.intValues.Set("hazelnuts", c.hazelnuts);
    if (!c.levels.empty()) {
      record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(c.levels));
      record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<float>>(c.scores));
    }
    ::Test::WriteBytes(folder / "gamedata.dat", ZV::Progress::ProgressStream::Write(record));
    // Also decides what balance is expected, so a case with warnings must include a hazelnuts
    // value that is dropped.
    const bool damaged = !c.warnings.empty();
    {
      Start start(folder.path());
      ProgressManager& progress = start.progress();
      EXPECT_EQ(progress.hazelnuts(), damaged ? 0 : c.hazelnuts);
      if (!c.keptLevels.empty()) {
        EXPECT_EQ(progress.chapterBestLevels(), c.keptLevels);
        EXPECT_EQ(progress.chapterBestScores(), c.keptScores);
      }
      // The warnings must match in number and order: hazelnuts first, then the levels by index,
      // then the scores.
      std::vector<std::string> warnings;
      for (const LogLine& line : start.log.lines())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
      EXPECT_EQ(warnings, c.warnings);
      progress.Save();
    }
    // What was dropped stays dropped.
    Start again(folder.path());
    EXPECT_EQ(again.progress().hazelnuts(), damaged ? 0 : c.hazelnuts);
    if (!c.keptLevels.empty()) {
      EXPECT_EQ(again.progress().chapterBestLevels(), c.keptLevels);
      EXPECT_EQ(again.progress().chapterBestScores(), c.keptScores);
    }
    // The save replaced the damaged entries, so a second start finds nothing to warn about.
    EXPECT_EQ(again.log.Count("beyond what the game can reach"), 0);
  }
}

TEST(LegacyProgress, HostileValuesAreBoundedToWhatTheGameCanHold) {
  ::Test::TempDir folder;
  SettingsStore settings(folder.path() / SettingsStore::FILE_NAME);
  // The two ends of the int range go to opposite ends of what is allowed: this one to 0, the next
  // to chapter 11.
  settings.SetInt("Hazelnuts", std::numeric_limits<int>::min());
  settings.SetInt("PlayerUnlockedLastChapter", std::numeric_limits<int>::max());
  settings.SetInt("ChapterBestLevel3", -7);
  settings.SetFloat("ChapterScore2", std::numeric_limits<float>::quiet_NaN());
  settings.SetFloat("ChapterScore5", -std::numeric_limits<float>::infinity());
  settings.SetFloat("ChapterScore6", 5000.0f);
  // In thousandths: 3e38 became 3e35 points, a best never beaten; the chapter's most is kept.
  settings.SetFloat("ChapterScore7", 3e38f);
  // Exactly the most for chapter 8, in thousandths: 70000000 becomes 70000 points, which must be
  // kept and not treated as too large.
  settings.SetFloat("ChapterScore8", 500.0f * 7 * 20 * 1000);
  ASSERT_TRUE(settings.Save());
  ASSERT_TRUE(settings.Flush());
  {
    Start start(folder.path());
    const auto& data = ZV::Progress::GameProgress::Instance()->data;
    // Reads the store, because the model corrects chapter indices itself when it loads and would
    // hide a bad stored one.
    EXPECT_EQ(*data.intValues.Find("hazelnuts"), 0);
    EXPECT_EQ(*data.intValues.Find("lastUnlockedChapter"), 11) << "stored in range, not only read so";
    EXPECT_EQ(start.progress().chapterBestLevels()[3], 0);
    // Index 6 is 5000 thousandths, so 5 points; index 7 was too large and is 0; index 8 is the
    // full 70000.
    EXPECT_EQ(start.progress().chapterBestScores(),
              (std::vector<float>{0, 0, 0, 0, 0, 0, 5, 0, 500.0f * 7 * 20, 0, 0, 0}));
    for (const char* warning : {"Legacy progress: Hazelnuts -2147483648 is out of range; using 0",
                                "Legacy progress: PlayerUnlockedLastChapter 2147483647 is out of range; using 11",
                                "Legacy progress: ChapterBestLevel3 -7 is out of range; using 0",
                                "Legacy progress: ChapterScore2 nan is not a score; using 0",
                                "Legacy progress: ChapterScore5 -inf is not a score; using 0",
                                "Legacy progress: ChapterScore7 3e+38 is not a score; using 0"})
      EXPECT_TRUE(start.Logged(warning)) << warning;
    // As many as the warnings listed above, so the valid scores of chapters 6 and 8 caused none.
    EXPECT_EQ(start.log.Count("Legacy progress"), 6);

    // A balance just short of the int's end would overflow at the next level's hazelnuts.
    SettingsStore::Main().SetInt("Hazelnuts", std::numeric_limits<int>::max());
    // Runs the load again on the changed store. It comes after the count above, which therefore
    // covers the start alone. Too large a balance is lowered to the limit, whereas a negative one
    // became 0.
    TolviLegacyPrefs_::Instance()->LoadPlayerData();
    EXPECT_EQ(TolviLegacyPrefs_::Instance()->hazelnuts_, 1'000'000'000);
  }
}
