/*
 * Tests a key-value store kept in a JSON file, from exact round trips to recovery from damage.
 * Values change in memory; Save hands them to a writer, and Flush waits for the writing and tells
 * whether it worked. The tests therefore look at the disk after Flush or once the store is gone,
 * mostly by opening a second store on the same path. A file that cannot be read as a whole is set
 * aside under another name, while a bad entry costs just that entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/SettingsStore.h"
#include "support/FifoWatchdog.h"
#include "support/Files.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::SettingsStore;

TEST(SettingsStore, ValuesSurviveSaveAndReopenExactly) {
  ::Test::TempDir dir;
  const fs::path file = dir / "settings.json";
  {
    SettingsStore store(file);
    store.SetInt("soundOn", 1);
    store.SetInt("lowest", std::numeric_limits<int>::min());
    store.SetFloat("ChapterScore4", 12345.0f);
    store.SetFloat("tenth", 0.1f);
    // JSON has no number for NaN or infinity, so these need a form of their own in the file. NaN
    // differs even from itself, which is why it is checked with isnan below.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("minusInfinity", -std::numeric_limits<float>::infinity());
    store.SetString("ChaptersUnlocked", "AgMAAAAF");
    store.SetString("ключ \"é\"", "日本語\n");
    ASSERT_TRUE(store.Save());
  }
  // No Flush was called, so the values must be on disk by the time the first store's scope has
  // ended.
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("soundOn"), 1);
  EXPECT_EQ(reopened.GetInt("lowest"), std::numeric_limits<int>::min());
  EXPECT_EQ(reopened.GetFloat("ChapterScore4"), 12345.0f);
  EXPECT_EQ(reopened.GetFloat("tenth"), 0.1f);
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
  EXPECT_EQ(reopened.GetFloat("minusInfinity"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(reopened.GetString("ChaptersUnlocked"), "AgMAAAAF");
  EXPECT_EQ(reopened.GetString("ключ \"é\""), "日本語\n");
}

TEST(SettingsStore, NothingReachesTheFileBeforeSave) {
  ::Test::TempDir dir;
  const fs::path file = dir / "settings.json";
  SettingsStore store(file);
  store.SetInt("soundOn", 0);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush());
  store.SetInt("soundOn", 1);
  store.DeleteKey("soundOn");
  // The default 7 tells the outcomes apart: 0 is the saved value, 1 would be the unsaved change
  // and 7 the unsaved deletion.
  EXPECT_EQ(SettingsStore(file).GetInt("soundOn", 7), 0) << "the file keeps what was saved";
}

TEST(SettingsStore, AWriteThatFailsIsLoggedAndReportedByFlushAndTheNextSaveTriesAgain) {
  ::Test::TempDir dir;
  const fs::path folder = dir / "config";
  fs::create_directory(folder);
  SettingsStore store(folder / "settings.json");
  fs::remove(folder);
  // A plain file under the folder's name makes the write fail whatever rights the user has; taking
  // away permissions would not stop root. The temporary stream closes the file at the end of the
  // statement.
  std::ofstream(folder) << "a file where the folder should be";
  Engine::LogCapture log;
  store.SetInt("soundOn", 0);
  EXPECT_TRUE(store.Save()) << "handed over to the writer";
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count("Could not write"), 1);

  fs::remove(folder);
  fs::create_directory(folder);
  // Nothing was set since the failure, so a store that took its values for saved would skip this
  // write and leave no file.
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(folder / "settings.json").GetInt("soundOn", 7), 0);
}

TEST(SettingsStore, OneKeySpaceWhereAReadOfAnotherTypeAnswersTheDefault) {
  ::Test::TempDir dir;
  SettingsStore store(dir / "settings.json");
  store.SetInt("key", 5);
  EXPECT_TRUE(store.HasKey("key"));
  EXPECT_EQ(store.GetInt("key", -1), 5);
  // The stored 5 is not converted: another type's getter answers its default as if the key were
  // absent, although HasKey says true.
  EXPECT_EQ(store.GetFloat("key", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("key", "none"), "none");

  store.SetFloat("key", 2.5f);  // replaces the int
  EXPECT_EQ(store.GetInt("key", -1), -1);
  EXPECT_EQ(store.GetFloat("key"), 2.5f);

  store.SetString("key", "text");
  EXPECT_EQ(store.GetFloat("key", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("key"), "text");

  store.DeleteKey("key");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("key"));
  EXPECT_EQ(store.GetInt("key"), 0);
  EXPECT_EQ(store.GetString("key"), "");
}

TEST(SettingsStore, DamagedFileIsSetAsideAndLogged) {
  // A good entry before the damage is read first, and must not outlive the file it came from.
  const std::string cases[] = {
      "{not json",
      "[1, 2]",
      R"({"soundOn": {"type": "int", "value": 1}, "language": {"type": "string", "val)",
      R"({"soundOn": {"type": "int", "value": 1}, "ke)"
      "\xFF"
      R"(": {"type": "int", "value": 1}})",
      "",
  };
  for (const std::string& content : cases) {
    ::Test::TempDir dir;
    const fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary) << content;

    Engine::LogCapture log;
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("soundOn")) << content;
    const auto kept = ::Test::DamagedCopies(dir.path(), "settings.json");
    ASSERT_EQ(kept.size(), 1u) << content;
    EXPECT_EQ(::Test::ReadText(kept[0]), content);
    ASSERT_EQ(log.lines().size(), 1u) << content;
    EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Count(file.string()), 1) << log.lines()[0].text;
    EXPECT_EQ(log.Count(kept[0].string()), 1) << log.lines()[0].text;

    // The store goes on empty and saves a fresh file beside the kept one.
    store.SetInt("volume", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Flush());
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("volume"), 1);
    EXPECT_FALSE(reopened.HasKey("soundOn")) << content;
    EXPECT_EQ(::Test::ReadText(kept[0]), content);
  }
}

// One bad entry dropped the whole file: sound, language and device id started over.
TEST(SettingsStore, ABadEntryIsLeftOutAndTheOthersAreKept) {
  // The number 3000000000 lies above the largest int, 2147483647, and 1.5 is no whole number; both
  // are left out rather than cut to fit. The last entry is valid JSON but not an object with a
  // type.
  const std::string entries[] = {
      R"({"type": "int"})",
      R"({"type": "int", "value": "1"})",
      R"({"type": "int", "value": 3000000000})",
      R"({"type": "int", "value": 1.5})",
      R"({"type": "bool", "value": true})",
      R"({"type": "float", "value": "0.1"})",
      R"({"type": "string", "value": 7})",
      "1",
  };
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    ::Test::TempDir dir;
    const fs::path file = dir / "settings.json";
    // The entry under test stands between two good ones, so a reader that stopped at it would lose
    // deviceId.
    std::ofstream(file, std::ios::binary) << R"({"language": {"type": "string", "value": "tr"}, "soundOn": )" << entry
                                          << R"(, "deviceId": {"type": "string", "value": "abc"}})";

    Engine::LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(log.lines(), (std::vector<Engine::LogLine>{
                               {Engine::LogLevel::Warning, "Settings file " + file.string() +
                                                               ": the entry \"soundOn\" is not a typed value; it "
                                                               "was left out"}}));
    EXPECT_FALSE(store.HasKey("soundOn"));
    EXPECT_EQ(store.GetString("language"), "tr");
    EXPECT_EQ(store.GetString("deviceId"), "abc");
    EXPECT_TRUE(::Test::DamagedCopies(dir.path(), "settings.json").empty());

    // Saved again, the file holds what the store holds: the good entries, and not the bad one.
    store.SetInt("volume", 3);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Flush());
    log.Clear();
    SettingsStore reopened(file);
    // Silence on reopening shows that the bad entry was not written back.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(reopened.HasKey("soundOn"));
    EXPECT_EQ(reopened.GetString("language"), "tr");
    EXPECT_EQ(reopened.GetString("deviceId"), "abc");
    EXPECT_EQ(reopened.GetInt("volume"), 3);
  }
}

// A FIFO in the file's place held the start forever: it is damaged, like any non-file.
TEST(SettingsStore, AFifoInPlaceOfTheFileIsSetAsideWithoutWaiting) {
  ::Test::TempDir dir;
  const fs::path file = dir / "settings.json";
  // Opening a FIFO for reading blocks until something opens it for writing, so the store must
  // check the file's kind first or open it without blocking.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  ::Test::FifoWatchdog watchdog(file);
  Engine::LogCapture log;
  SettingsStore store(file);
  watchdog.Stop();
  EXPECT_FALSE(watchdog.fired()) << "the store waited on the FIFO";
  EXPECT_EQ(log.Count("(not a regular file)"), 1);
  EXPECT_EQ(::Test::DamagedCopies(dir.path(), "settings.json").size(), 1u);
  store.SetInt("soundOn", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(file).GetInt("soundOn"), 1);
}

TEST(SettingsStore, MainOpensFromTheConfigFolderAndANewApplicationReadsItAgain) {
  ::Test::ScopedAppFolders folders;
  Engine::HeadlessBackend backend;
  {
    Engine::Application app(backend, folders.config());
    EXPECT_EQ(SettingsStore::Main().path(), folders.configFolder() / "settings.json");
    EXPECT_EQ(&SettingsStore::Main(), &SettingsStore::Main());
    SettingsStore::Main().SetInt("soundOn", 0);
    ASSERT_TRUE(SettingsStore::Main().Save());
    // Set after Save: ending the application does not save on its own, so the next one must not
    // see this.
    SettingsStore::Main().SetInt("unsaved", 1);
  }
  {
    // Main has to be read anew for this application; a store left over from the first would still
    // hold the unsaved key.
    Engine::Application app(backend, folders.config());
    EXPECT_EQ(SettingsStore::Main().GetInt("soundOn", 1), 0);
    EXPECT_FALSE(SettingsStore::Main().HasKey("unsaved"));
  }
}

}  // namespace
