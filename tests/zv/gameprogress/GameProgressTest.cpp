/*
 * Runs the progress store inside an Engine::Application on a headless backend, with its data
 * folder under the fixture's app folders. The usual path is to change typed values in memory,
 * save, and then either decode the file with ProgressStream or start the application again and see
 * what the store loads. Saves reach the disk in the background, so a look at the files has to
 * follow a flush. The tests also pin the fallback to the previous generation, the log texts, and
 * what becomes of damaged, mistyped, non-finite or non-UTF-8 data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/AtomicFile.h"
#include "support/Files.h"
#include "support/NrbfStream.h"
#include "support/ScopedAppFolders.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

namespace fs = std::filesystem;
using ZV::Progress::GameProgress;

// The members are public, not protected, because the free template
// DefaultIsStoredAndSurvivesARestart calls Start on the fixture from outside the class.
class GameProgressTest : public testing::Test {
 public:
  // A fresh start of the app: a new scene whose store loads the file, as at every launch.
  GameProgress& Start() {
    // The old application has to be gone before the next is built. Assignment alone would
    // construct the new one first, and for a while two stores would be open on the same folder.
    // References and pointers from an earlier Start end here, so the tests take the store anew
    // after a restart.
    app.reset();
    app = std::make_unique<Engine::Application>(backend, folders.config());
    return *GameProgress::Instance();
  }

  fs::path file() const { return folders.dataFolder() / "gamedata.dat"; }

  // Waits for the saves on their way to the disk.
  void Flush() const {
    // Before the first Start there is no store to ask and no save to wait for, so tests may write
    // the file by hand first.
    if (app) GameProgress::Instance()->file()->Flush();
  }
  ZV::Progress::ProgressRecord OnDisk(const fs::path& path) const {
    // Without this wait the read could find the file as it was before the latest save.
    Flush();
    const auto read = ZV::Progress::ProgressStream::Read(::Test::ReadBytes(path));
    // A file that cannot be decoded fails the test with the reader's error, but the test runs on
    // with an empty record.
    EXPECT_TRUE(read.record.has_value()) << path << ": " << read.error;
    return read.record.value_or(ZV::Progress::ProgressRecord());
  }
  std::vector<fs::path> DamagedCopies() const { return ::Test::DamagedCopies(folders.dataFolder(), "gamedata.dat"); }
  // A file of 200 hazelnuts whose previous generation, the backup, has 100.
  GameProgress* SaveTwoGenerations() {
    // The second save replaces the file holding 100, which makes 100 the backup. The flush between
    // them matters: without it the two saves might not become separate generations, and the backup
    // would not be sure to hold 100.
    GameProgress* store = &Start();
    store->SetValue<int>("hazelnuts", 100);
    store->Save();
    Flush();
    store->SetValue<int>("hazelnuts", 200);
    store->Save();
    Flush();
    return store;
  }

  ::Test::ScopedAppFolders folders;
  // Members are destroyed in reverse order, so the application goes first, while the backend, the
  // log capture and the folders still exist. The capture also precedes any Start, so it sees the
  // messages of the launch itself.
  Engine::LogCapture log;
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::Application> app;
};

TEST_F(GameProgressTest, FirstStartWithoutAFileLogsItAndWritesAnEmptyRecordAtOnce) {
  GameProgress& store = Start();
  EXPECT_EQ(store.path(), file());
  // The whole log is compared, so one more line at a first start fails this test, as does a change
  // in the order of path and message.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{file().string(), "Game Data File Doesnt Exist"}));
  EXPECT_EQ(log.lines()[1].level, Engine::LogLevel::Info);
  Flush();
  // The store has saved nothing at the test's request, so the file can only come from the start
  // itself.
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(OnDisk(file()), ZV::Progress::ProgressRecord());
}

TEST_F(GameProgressTest, AFileLackingSomeMapsLoadsAndTheMissingMapsAreEmpty) {
  ::Test::NrbfStream stream;
  // The ids tie the hand-built stream together: the root refers to object 3, the dictionary, which
  // names 4 and 5, the comparer and the pair array defined right after it. The array holds a
  // single pair, hazelnuts with 250.
  stream.Header().Root({1}).Reference(3);  // a record that had only intValues
  stream.Dictionary(3, "System.Int32", 1, 3, 4, 5)
      .Comparer(4)
      .ClassArray(5, 1, ::Test::NrbfStream::Generic(ZV::Progress::ProgressStream::PAIR_CLASS, "System.Int32"));
  stream.IntPair(-6).StringObject(6, "hazelnuts").Int32(250).End();
  ::Test::WriteBytes(file(), stream.bytes);

  GameProgress& store = Start();
  EXPECT_EQ(store.GetValue<int>("hazelnuts"), 250);
  EXPECT_TRUE(store.data.boolValues.empty());
  EXPECT_TRUE(store.data.objectValues.empty());
  EXPECT_EQ(log.Count("Doesnt Exist"), 0);
  // A map the file lacked must be usable as well as empty: the new entry goes into it and comes
  // back from the disk.
  store.SetValue<bool>("isTutorialShown", true);
  store.Save();
  EXPECT_EQ(*OnDisk(file()).boolValues.Find("isTutorialShown"), true);
}

// A key never stored gives the default and leaves it stored; after Save and a restart the same call
// answers it from the file.
template <class T>
void DefaultIsStoredAndSurvivesARestart(GameProgressTest& test, T defaultValue, T resetValue) {
  GameProgress* store = &test.Start();
  T field = resetValue;
  // The field holds the reset marker, so the store is asked; it has no such key, so the default is
  // stored, copied into the field and returned. With the int case, field goes from RESET_INT to
  // 730.
  EXPECT_EQ(store->GetValueInitIfRequired<T>(field, "key", defaultValue, resetValue), defaultValue);
  EXPECT_EQ(field, defaultValue);
  ASSERT_TRUE(store->HasValue<T>("key"));
  EXPECT_EQ(store->GetValue<T>("key"), defaultValue);
  // There is no flush before the restart, so ending the application has to let this save reach the
  // disk.
  store->Save();

  store = &test.Start();
  T fresh = resetValue;
  // The second default differs from the first, for int 0 against 730, so getting 730 back proves
  // that the value came from the file and not from the argument.
  const T other = T();
  EXPECT_EQ(store->GetValueInitIfRequired<T>(fresh, "key", other, resetValue), defaultValue);
}

TEST_F(GameProgressTest, ANeverStoredKeyStoresItsDefaultWhichTheFileKeeps) {
  // The five runs share one folder and the same key. A later run still finds its key unset because
  // the types before it have stored theirs in other maps.
  DefaultIsStoredAndSurvivesARestart<int>(*this, 730, GameProgress::RESET_INT);
  DefaultIsStoredAndSurvivesARestart<bool>(*this, true, GameProgress::RESET_BOOL);
  DefaultIsStoredAndSurvivesARestart<float>(*this, 12.345f, GameProgress::RESET_FLOAT);
  DefaultIsStoredAndSurvivesARestart<double>(*this, 0.1, GameProgress::RESET_DOUBLE);
  DefaultIsStoredAndSurvivesARestart<std::string>(*this, "en", GameProgress::RESET_STRING);

  GameProgress& store = Start();
  GameProgress::IntArray levels;
  const auto zeros = std::make_shared<std::vector<std::int32_t>>(12, 0);
  // Comparing shared pointers compares addresses, so this shows that the store hands back the very
  // vector it was given. The change made through levels below therefore reaches the record without
  // another SetValue.
  EXPECT_EQ(store.GetValueInitIfRequired<GameProgress::IntArray>(levels, "chapterBestLevels", zeros, nullptr), zeros);
  (*levels)[3] = 19;  // through the handle, into the record
  store.Save();
  GameProgress::IntArray reloaded;
  // The default is null this time, so an array that is not null must have been loaded from the
  // file.
  const auto& again =
      Start().GetValueInitIfRequired<GameProgress::IntArray>(reloaded, "chapterBestLevels", nullptr, nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)[3], 19);
}

TEST_F(GameProgressTest, ACachedFieldOtherThanTheMarkerIsTheAnswerAndTheStoreIsNotTouched) {
  GameProgress& store = Start();
  store.SetValue<int>("hazelnuts", 5);
  // The cached 7 and the stored 5 disagree on purpose: the answer shows which one was used, and
  // the stored 5 must not be overwritten by the cached value.
  int cached = 7;
  EXPECT_EQ(store.GetValueInitIfRequired<int>(cached, "hazelnuts", 0, GameProgress::RESET_INT), 7);
  EXPECT_EQ(store.GetValue<int>("hazelnuts"), 5);
  std::string language = "de";
  EXPECT_EQ(store.GetValueInitIfRequired<std::string>(language, "ZV.Multianguage.lang", "en", "NONE"), "de");
  EXPECT_FALSE(store.HasValue<std::string>("ZV.Multianguage.lang")) << "no default was stored";
}

TEST_F(GameProgressTest, AFieldHoldingItsMarkerIsReadFromTheStoreAtEveryCall) {
  GameProgress& store = Start();
  // The stored values are the markers themselves. After the first read the fields still hold -1
  // and false, so the next call cannot take them for cached answers and asks the store again,
  // which is how the change to 3 and true is seen.
  store.SetValue<int>("rateRequestAskCount", -1);
  store.SetValue<bool>("rateRequestConfirmed", false);
  int count = GameProgress::RESET_INT;
  bool confirmed = GameProgress::RESET_BOOL;
  EXPECT_EQ(store.GetValueInitIfRequired<int>(count, "rateRequestAskCount", 0, GameProgress::RESET_INT), -1);
  EXPECT_FALSE(store.GetValueInitIfRequired<bool>(confirmed, "rateRequestConfirmed", false, GameProgress::RESET_BOOL));
  store.SetValue<int>("rateRequestAskCount", 3);
  store.SetValue<bool>("rateRequestConfirmed", true);
  EXPECT_EQ(store.GetValueInitIfRequired<int>(count, "rateRequestAskCount", 0, GameProgress::RESET_INT), 3);
  EXPECT_TRUE(store.GetValueInitIfRequired<bool>(confirmed, "rateRequestConfirmed", false, GameProgress::RESET_BOOL));

  int hazelnuts = GameProgress::RESET_INT;
  // Sets the field and the store together; a plain SetValue would leave a field that already
  // caches another value out of date.
  store.SetAndUpdateValue<int>(hazelnuts, "hazelnuts", 50);
  EXPECT_EQ(hazelnuts, 50);
  EXPECT_EQ(store.GetValue<int>("hazelnuts"), 50);
}

TEST_F(GameProgressTest, EachValueTypeHasItsOwnKeySpace) {
  GameProgress& store = Start();
  store.SetValue<int>("same", 5);
  store.SetValue<float>("same", 2.5f);
  EXPECT_EQ(store.GetValue<int>("same"), 5);
  EXPECT_EQ(store.GetValue<float>("same"), 2.5f);
  EXPECT_FALSE(store.HasValue<bool>("same"));
  store.DeleteValue<int>("same");
  EXPECT_FALSE(store.HasValue<int>("same"));
  EXPECT_EQ(store.GetValue<float>("same"), 2.5f);
}

TEST_F(GameProgressTest, MistakenReadsAndDeletesRaiseErrorsNamingTheMapOrTypeAndTheKey) {
  GameProgress& store = Start();
  // Turns a call into its error text so that failures can be compared as strings. An exception of
  // another type is not caught here and fails the test.
  const auto message = [](auto call) -> std::string {
    try {
      call();
    } catch (const GameProgress::Error& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([&] { store.GetValue<bool>("k"); }),
            "Game Progress [BOOL VALUES] does not contain a value for the key **k**");
  EXPECT_EQ(message([&] { store.GetValue<int>("k"); }),
            "Game Progress [INT VALUES] does not contain a value for the key **k**");
  EXPECT_EQ(message([&] { store.GetValue<float>("k"); }),
            "Game Progress [FLOAT VALUES] does not contain a value for the key **k**");
  EXPECT_EQ(message([&] { store.GetValue<double>("k"); }),
            "Game Progress [DOUBLE VALUES] does not contain a value for the key **k**");
  EXPECT_EQ(message([&] { store.GetValue<std::string>("k"); }),
            "Game Progress [STRING VALUES] does not contain a value for the key **k**");
  EXPECT_EQ(message([&] { store.GetValue<GameProgress::IntArray>("k"); }),
            "Game Progress [OBJECT VALUES] does not contain a value for the key **k**");
  // Failed reads name the map, while failed deletes name the .NET type of the value, so the two
  // kinds of message are checked apart.
  EXPECT_EQ(message([&] { store.DeleteValue<int>("k"); }), "[System.Int32] Value does not exist for key [k]");
  EXPECT_EQ(message([&] { store.DeleteValue<GameProgress::FloatArray>("k"); }),
            "[System.Single[]] Value does not exist for key [k]");

  // Arrays of either element type share the object map. HasValue looks at the key alone and
  // answers true for the wrong type, while GetValue checks the type too and raises an error.
  store.SetValue<GameProgress::IntArray>("levels", std::make_shared<std::vector<std::int32_t>>(12));
  EXPECT_TRUE(store.HasValue<GameProgress::FloatArray>("levels")) << "the object map has one key space";
  EXPECT_NE(message([&] { store.GetValue<GameProgress::FloatArray>("levels"); }), "no error") << "a type mismatch";
}

TEST_F(GameProgressTest, SaveKeepsThePreviousGenerationAndBytesAfterTheEndRecordAreIgnored) {
  GameProgress* store = &Start();
  // Each save is waited for, so that each becomes a generation of its own.
  store->SetValue<int>("hazelnuts", 1);
  store->Save();
  Flush();
  // The 5000 characters make the second generation clearly larger than the third. After three
  // saves the file is the third, without the string, and the backup is the second, with it.
  store->SetValue<std::string>("long", std::string(5000, 'x'));
  store->Save();
  Flush();
  store->data.stringValues.Erase("long");
  store->Save();
  Flush();
  EXPECT_LT(fs::file_size(file()), fs::file_size(Engine::AtomicFile::BackupPath(file())))
      << "a shorter record makes a shorter file";
  EXPECT_TRUE(OnDisk(Engine::AtomicFile::BackupPath(file())).stringValues.Contains("long"));

  // Extra bytes after the end record must not count as damage: 1 is still loaded from the main
  // file and no copy is set aside.
  auto bytes = ::Test::ReadBytes(file());
  bytes.insert(bytes.end(), 100, 0xCD);  // the tail an earlier, longer save left behind
  ::Test::WriteBytes(file(), bytes);
  store = &Start();
  EXPECT_EQ(store->GetValue<int>("hazelnuts"), 1);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(GameProgressTest, ADamagedFileIsKeptAsideAndThePreviousGenerationLoads) {
  SaveTwoGenerations();
  const std::vector<std::uint8_t> damage = {0x00, 0x01, 0x00};
  ::Test::WriteBytes(file(), damage);
  // Drops the messages of the first start, so that the counts below, among them the zero for a
  // missing file, speak of the restart alone.
  log.Clear();

  GameProgress* store = &Start();
  EXPECT_EQ(store->GetValue<int>("hazelnuts"), 100) << "the generation before the damaged one";
  const auto kept = DamagedCopies();
  ASSERT_EQ(kept.size(), 1u);
  // The copy must match byte for byte, since it is what remains of the file the player lost.
  EXPECT_EQ(::Test::ReadBytes(kept[0]), damage);
  EXPECT_EQ(log.Count("could not be read"), 1);
  EXPECT_EQ(log.Count(kept[0].string()), 1);
  EXPECT_EQ(log.Count("Doesnt Exist"), 0);
  EXPECT_EQ(*OnDisk(file()).intValues.Find("hazelnuts"), 100) << "the loaded record is saved at once";
}

TEST_F(GameProgressTest, ADamagedFileWithoutAPreviousGenerationGivesAnEmptyRecordAndIsKept) {
  ::Test::WriteBytes(file(), {'n', 'o', 't'});
  GameProgress& store = Start();
  EXPECT_EQ(store.data, ZV::Progress::ProgressRecord());
  EXPECT_EQ(DamagedCopies().size(), 1u);
  // The count is 1 because only the main file is unreadable; the backup that was never written is
  // not reported as damaged.
  EXPECT_EQ(log.Count("could not be read"), 1);
  EXPECT_EQ(OnDisk(file()), ZV::Progress::ProgressRecord());
}

TEST_F(GameProgressTest, DeleteRemovesTheFilesAndKeepsTheRecord) {
  GameProgress& store = Start();
  store.SetValue<int>("hazelnuts", 5);
  store.Save();
  store.Delete();  // after the save on its way, which must not bring the file back
  Flush();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(fs::exists(Engine::AtomicFile::BackupPath(file())));
  // Delete leaves the record in memory alone, so play goes on, and the next Save writes the file
  // again with the 5.
  EXPECT_EQ(store.GetValue<int>("hazelnuts"), 5);
  store.Save();
  EXPECT_EQ(*OnDisk(file()).intValues.Find("hazelnuts"), 5);
}

// A record that crashed the game before its first save of play would, loaded at every start and
// saved at once, push the good previous generation out after two starts.
TEST_F(GameProgressTest, AStartLeavesThePreviousGenerationUntilTheLoadedRecordIsUsed) {
  GameProgress* store = SaveTwoGenerations();
  const fs::path backup = Engine::AtomicFile::BackupPath(file());
  ASSERT_EQ(*OnDisk(backup).intValues.Find("hazelnuts"), 100);

  for (int start = 0; start < 2; ++start) {
    store = &Start();  // and nothing more: as a start that fails at the first level
    EXPECT_EQ(store->GetValue<int>("hazelnuts"), 200);
    // Reading through OnDisk first waits for the save that the start itself makes, so the backup
    // is checked after that save had its chance to replace it.
    EXPECT_EQ(*OnDisk(file()).intValues.Find("hazelnuts"), 200);
    EXPECT_EQ(*OnDisk(backup).intValues.Find("hazelnuts"), 100) << "start " << start;
  }
  // This is the first change since the restarts, and its save does rotate: 300 becomes the file
  // and 200 the backup, dropping 100.
  store->SetValue<int>("hazelnuts", 300);
  store->Save();
  EXPECT_EQ(*OnDisk(backup).intValues.Find("hazelnuts"), 200) << "a save of play keeps the record it replaces";
}

TEST_F(GameProgressTest, AnArrayOfTheOtherElementTypeIsStartedAfreshAndTheRestKept) {
  GameProgress* store = &Start();
  // The two arrays are stored under the keys with the element types swapped, so both reads after
  // the restart meet the wrong type.
  store->SetValue<GameProgress::FloatArray>("chapterBestLevels", std::make_shared<std::vector<float>>(12, 3.0f));
  store->SetValue<GameProgress::IntArray>("chapterBestScores", std::make_shared<std::vector<std::int32_t>>(12, 7));
  store->SetValue<int>("hazelnuts", 730);
  store->Save();

  store = &Start();
  log.Clear();
  const auto zeros = std::make_shared<std::vector<std::int32_t>>(12, 0);
  GameProgress::IntArray levels;
  // Unlike GetValue, which raises an error on a type mismatch, this call logs a warning and puts
  // the default in place of the stored array.
  EXPECT_EQ(store->GetValueInitIfRequired<GameProgress::IntArray>(levels, "chapterBestLevels", zeros, nullptr), zeros);
  GameProgress::FloatArray scores;
  const auto noScores = std::make_shared<std::vector<float>>(12, 0.0f);
  EXPECT_EQ(store->GetValueInitIfRequired<GameProgress::FloatArray>(scores, "chapterBestScores", noScores, nullptr),
            noScores);
  EXPECT_EQ(log.lines(),
            (std::vector<Engine::LogLine>{
                {Engine::LogLevel::Warning,
                 "Progress: chapterBestLevels holds an array of another type than System.Int32[]; starting it afresh"},
                {Engine::LogLevel::Warning,
                 "Progress: chapterBestScores holds an array of another type than System.Single[]; starting it afresh"},
            }));
  EXPECT_EQ(store->GetValue<int>("hazelnuts"), 730);
  (*levels)[2] = 5;
  // levels now shares the array inside the record, so the 5 written through it is what the file
  // must hold at index 2.
  store->Save();
  EXPECT_EQ(std::get<GameProgress::IntArray>(*OnDisk(file()).objectValues.Find("chapterBestLevels"))->at(2), 5);
}

TEST_F(GameProgressTest, NumbersThatAreNotFiniteAreDamagedEntries) {
  GameProgress* store = &Start();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Such numbers are accepted by SetValue and written by Save; the mending happens at the next
  // load, which is why the warnings are counted after the restart.
  store->SetValue<float>("nan", nan);
  store->SetValue<float>("kept", 2.5f);
  store->SetValue<double>("huge", -std::numeric_limits<double>::infinity());
  store->SetValue<GameProgress::FloatArray>(
      "chapterBestScores", std::make_shared<std::vector<float>>(std::vector<float>{nan, 12.5f, infinity}));
  store->Save();

  log.Clear();
  store = &Start();
  EXPECT_FALSE(store->HasValue<float>("nan"));
  EXPECT_EQ(store->GetValue<float>("kept"), 2.5f);
  EXPECT_FALSE(store->HasValue<double>("huge"));
  // A lone number is left out, but an array element becomes 0, because removing it would shift
  // those behind it: NaN, 12.5, infinity loads as 0, 12.5, 0.
  EXPECT_EQ(*store->GetValue<GameProgress::FloatArray>("chapterBestScores"), (std::vector<float>{0.0f, 12.5f, 0.0f}));
  EXPECT_EQ(log.Count("Progress: the floatValues entry nan is not a finite number; it was left out"), 1);
  EXPECT_EQ(log.Count("Progress: the doubleValues entry huge is not a finite number; it was left out"), 1);
  EXPECT_EQ(log.Count("Progress: chapterBestScores[0] is not a finite number; it was set to 0"), 1);
  EXPECT_EQ(log.Count("Progress: chapterBestScores[2] is not a finite number; it was set to 0"), 1);
  EXPECT_EQ(OnDisk(file()), store->data) << "the mended record is what the start saves";
}

TEST_F(GameProgressTest, TextThatIsNotUtf8IsRefusedAndSavesGoOn) {
  GameProgress& store = Start();
  // The byte C3 opens a two-byte sequence, and the bracket after it is not a continuation byte.
  // The FF used as a key below never occurs in UTF-8.
  store.SetValue<std::string>("ZV.Multianguage.lang", "\xC3(");
  store.SetValue<int>("\xFF", 1);
  EXPECT_EQ(log.Count("Progress: the string for the key ZV.Multianguage.lang is not UTF-8 text; it was not stored"), 1);
  EXPECT_EQ(log.Count("Progress: a key that is not UTF-8 text was not stored"), 1);
  // Refusal happens at SetValue, so the bad text never enters the record and the later save goes
  // through with the valid entry.
  EXPECT_TRUE(store.data.stringValues.empty());
  EXPECT_TRUE(store.data.intValues.empty());
  store.SetValue<int>("hazelnuts", 5);
  store.Save();
  EXPECT_EQ(*OnDisk(file()).intValues.Find("hazelnuts"), 5);
  EXPECT_EQ(log.Count("not saved"), 0);
}

}  // namespace
