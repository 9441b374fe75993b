/*
 * Tests ProgressFile directly, without an application: opening takes a lock on the folder's
 * progress, loading picks the file or its backup, and saving replaces the file while keeping the
 * one before. Most cases first write generations with a short-lived instance, then damage, remove
 * or replace files and look at the record, its source, the log and the folder. An instance without
 * the lock may still read, but must leave the folder's files as they are. Saves run in the
 * background, so a check of the files after a save needs a flush.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "engine/Log.h"
#include "engine/services/AtomicFile.h"
#include "support/FifoWatchdog.h"
#include "support/Files.h"
#include "support/NrbfStream.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressFile.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

namespace fs = std::filesystem;
using ZV::Progress::ProgressFile;
using ZV::Progress::ProgressRecord;

// One number is enough to tell generations apart, so a test can see from the loaded record which
// save it came from.
ProgressRecord WithHazelnuts(int hazelnuts) {
  ProgressRecord record;
  record.intValues.Set("hazelnuts", hazelnuts);
  return record;
}

// The sorted set makes the comparison independent of directory order. Any stray file shows up in
// it, so tests can prove that nothing was left behind.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class ProgressFileTest : public testing::Test {
 protected:
  // Each save is waited for, so that each becomes a generation of its own.
  void SaveGenerations(std::initializer_list<int> values) {
    // The instance lives only for this call. Its end gives up the lock, which lets the test open
    // the same file again afterwards.
    ProgressFile progress(file);
    ASSERT_TRUE(progress.Open());
    for (const int value : values) {
      ASSERT_TRUE(progress.Save(WithHazelnuts(value), true));
      progress.Flush();
    }
  }
  ProgressFile::LoadResult OpenAndLoad() {
    ProgressFile progress(file);
    // The result is ignored because loading works without the lock too. The lock, if taken, is
    // released on return, so a test that goes on to save needs an instance of its own.
    progress.Open();
    return progress.Load();
  }

  ::Test::TempDir dir;
  // The initializers use the members above them, so dir, file and backup have to stay in this
  // order.
  fs::path file = dir / "gamedata.dat";
  fs::path backup = Engine::AtomicFile::BackupPath(file);
};

TEST_F(ProgressFileTest, LoadsTheLastSaveAndKeepsTheOneBefore) {
  SaveGenerations({1, 2, 3});
  // The capture starts after the saves, so the empty log asserts that an undamaged load has
  // nothing to report.
  Engine::LogCapture log;
  const auto loaded = OpenAndLoad();
  EXPECT_EQ(loaded.source, ProgressFile::Source::Main);
  EXPECT_EQ(loaded.record, WithHazelnuts(3));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ProgressFile::Read(backup).record, WithHazelnuts(2));
  // The lock file stays behind when its holder is gone, yet the next Open succeeds, so its
  // presence alone does not mean that the progress is in use. Save 1 is gone, and no temporary
  // file remains.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gamedata.dat", "gamedata.dat.bak", "gamedata.dat.lock"}));
}

TEST_F(ProgressFileTest, NoFileGivesAnEmptyRecord) {
  ProgressFile progress(file);
  ASSERT_TRUE(progress.Open());
  const auto loaded = progress.Load();
  EXPECT_EQ(loaded.source, ProgressFile::Source::Nothing);
  // This flag separates a first start from a lost record: the source is Nothing in both, but it is
  // true when a damaged file was there.
  EXPECT_FALSE(loaded.fileExisted);
  EXPECT_TRUE(progress.writable());
  EXPECT_EQ(loaded.record, ProgressRecord());
}

TEST_F(ProgressFileTest, ADamagedFileIsKeptAsideAndThePreviousGenerationLoads) {
  // The last case needs the explicit length of 5. Without it the string would end at its first
  // zero byte and merely repeat the empty case.
  const std::string damages[] = {"", "garbage", std::string("\0\1\0\0\0", 5)};
  for (const std::string& damage : damages) {
    SaveGenerations({1, 2});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;

    Engine::LogCapture log;
    ProgressFile progress(file);
    ASSERT_TRUE(progress.Open());
    const auto loaded = progress.Load();
    EXPECT_EQ(loaded.source, ProgressFile::Source::Backup);
    EXPECT_TRUE(loaded.fileExisted);
    EXPECT_EQ(loaded.record, WithHazelnuts(1));
    const auto kept = ::Test::DamagedCopies(dir.path(), "gamedata.dat");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(::Test::ReadText(kept[0]), damage) << "the damaged file is kept as it was";
    // Two messages are expected in this order: an error naming the damaged file and where its copy
    // went, then a warning naming the backup that was loaded instead.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Count(file.string() + " could not be read"), 1) << log.lines()[0].text;
    EXPECT_EQ(log.Count(kept[0].string()), 1) << log.lines()[0].text;
    EXPECT_EQ(log.lines()[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Count(backup.string()), 1) << log.lines()[1].text;

    // Saving now writes the file again and leaves the generation it came from in place.
    ASSERT_TRUE(progress.Save(loaded.record, true));
    progress.Flush();
    EXPECT_EQ(ProgressFile::Read(file).source, ProgressFile::Source::Main);
    // The damaged file was moved aside by the load, so this save had no file to turn into a
    // backup, and generation 1 stays where it was.
    EXPECT_EQ(ProgressFile::Read(backup).record, WithHazelnuts(1));
    // The folder is shared by the rounds, so the copy has to go or the next round would count two.
    fs::remove(kept[0]);
  }
}

TEST_F(ProgressFileTest, BothGenerationsDamagedGiveAnEmptyRecordAndKeepBoth) {
  SaveGenerations({1, 2});
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "bad main";
  std::ofstream(backup, std::ios::binary | std::ios::trunc) << "bad backup";
  Engine::LogCapture log;
  const auto loaded = OpenAndLoad();
  EXPECT_EQ(loaded.source, ProgressFile::Source::Nothing);
  EXPECT_TRUE(loaded.fileExisted);
  EXPECT_EQ(loaded.record, ProgressRecord());
  EXPECT_EQ(::Test::DamagedCopies(dir.path(), "gamedata.dat").size(), 1u);
  EXPECT_EQ(::Test::DamagedCopies(dir.path(), "gamedata.dat.bak").size(), 1u);
  EXPECT_EQ(log.Count("could not be read"), 2);
  // Both files are moved, not copied, so the next save starts from a folder without either of
  // them.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(ProgressFileTest, AMissingFileFallsBackToItsBackup) {
  SaveGenerations({1, 2});
  fs::remove(file);
  const auto loaded = OpenAndLoad();
  EXPECT_EQ(loaded.source, ProgressFile::Source::Backup);
  // The flag speaks of the main file alone, so it is false although a record was found in the
  // backup.
  EXPECT_FALSE(loaded.fileExisted);
  EXPECT_EQ(loaded.record, WithHazelnuts(1));
}

TEST_F(ProgressFileTest, EntriesTheRecordCannotHoldAreNamedInAWarning) {
  ::Test::NrbfStream stream;
  const std::string pair = ::Test::NrbfStream::Generic(ZV::Progress::ProgressStream::PAIR_CLASS, "System.String");
  // Of the root's six members only the fifth, the string map, is present. Its single entry has the
  // key ZV.Multianguage.lang and a null value, which the record's strings cannot express.
  stream.Header().Root().Null().Null().Null().Null().Reference(3).Null();
  stream.Dictionary(3, "System.String", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, pair);
  stream.Class(-6, pair,
               {{"key", ::Test::NrbfStream::BinaryType::String}, {"value", ::Test::NrbfStream::BinaryType::String}});
  stream.StringObject(6, "ZV.Multianguage.lang").Null().End();
  ::Test::WriteBytes(file, stream.bytes);
  Engine::LogCapture log;
  const auto loaded = OpenAndLoad();
  // One entry that cannot be kept does not make the file damaged: the rest is loaded from it, and
  // no copy is set aside.
  EXPECT_EQ(loaded.source, ProgressFile::Source::Main);
  EXPECT_EQ(log.lines(), (std::vector<Engine::LogLine>{
                             {Engine::LogLevel::Warning,
                              "Progress file " + file.string() +
                                  ": the stringValues entry \"ZV.Multianguage.lang\" is null; it was left out"}}));
  EXPECT_TRUE(::Test::DamagedCopies(dir.path(), "gamedata.dat").empty());
}

TEST_F(ProgressFileTest, DeleteRemovesTheFileAndItsBackup) {
  SaveGenerations({1, 2});
  ProgressFile progress(file);
  ASSERT_TRUE(progress.Open());
  ASSERT_TRUE(progress.Save(WithHazelnuts(3), true));
  progress.Delete();  // after the save on its way, which must not bring the file back
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(ProgressFile::Read(file).source, ProgressFile::Source::Nothing);
}

// A second instance of the game on the same folder must not write: each instance's saves would
// replace the other's, and a shared temporary name let one truncate the other's file.
TEST_F(ProgressFileTest, ASecondInstanceReadsButNeverWrites) {
  SaveGenerations({1, 2});
  // Held by pointer so that the test can end the first instance halfway and watch the lock become
  // free.
  auto first = std::make_unique<ProgressFile>(file);
  ASSERT_TRUE(first->Open());
  EXPECT_EQ(first->Load().record, WithHazelnuts(2));

  Engine::LogCapture log;
  ProgressFile second(file);
  EXPECT_FALSE(second.Open());
  EXPECT_TRUE(second.lockedOut());
  EXPECT_FALSE(second.writable());
  EXPECT_EQ(log.lines(),
            (std::vector<Engine::LogLine>{
                {Engine::LogLevel::Warning, "Progress in " + dir.path().string() +
                                                " is in use by another instance of the game; this one plays "
                                                "without saving"}}));
  // What the holder is writing, and a damaged file the holder will deal with, are left alone.
  std::ofstream(dir / "gamedata.dat.tmp-1-2") << "another's save in progress";
  std::ofstream(file, std::ios::trunc) << "damaged";
  log.Clear();
  // The second instance falls back to generation 1 in memory just as a holder would, but the
  // checks below show that it neither moves the damaged file nor saves nor deletes.
  EXPECT_EQ(second.Load().record, WithHazelnuts(1));
  EXPECT_EQ(log.Count(file.string() + " could not be read"), 1);
  EXPECT_FALSE(second.Save(WithHazelnuts(99), true));
  second.Delete();
  second.Flush();
  EXPECT_EQ(log.Count("was not deleted"), 1);
  EXPECT_EQ(::Test::ReadText(file), "damaged");
  EXPECT_EQ(ProgressFile::Read(backup).record, WithHazelnuts(1));
  EXPECT_TRUE(fs::exists(dir / "gamedata.dat.tmp-1-2"));
  EXPECT_TRUE(::Test::DamagedCopies(dir.path(), "gamedata.dat").empty());

  // The holder saves on; once it is gone, the next instance holds the lock.
  ASSERT_TRUE(first->Save(WithHazelnuts(3), false));
  first->Flush();
  EXPECT_EQ(ProgressFile::Read(file).record, WithHazelnuts(3));
  // Ending the holder releases the lock, though second is still alive, because second never had
  // it.
  first.reset();
  ProgressFile next(file);
  EXPECT_TRUE(next.Open());
}

// A lock that cannot be taken is not a free one: the instance reads, says why, and never writes,
// nor cleans what another writer may still be writing.
TEST_F(ProgressFileTest, ALockThatCannotBeTakenMeansNoSaving) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string why;
  };
  // Each case puts something other than a regular file at the lock's path. The first two reasons
  // are the system's own error texts. The link's target does not exist, so following it could
  // create a file in another place.
  const Case cases[] = {
      {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }, "Is a directory"},
      {"a link", [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "elsewhere", lock); },
       "Too many levels of symbolic links"},
      {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    // The rounds share their assertions, so the trace names the case in a failure message.
    SCOPED_TRACE(c.name);
    ::Test::TempDir folder;
    const fs::path main = folder / "gamedata.dat";
    const fs::path lock = ProgressFile::LockPath(main);
    ::Test::WriteBytes(main, ZV::Progress::ProgressStream::Write(WithHazelnuts(5)));
    std::ofstream(folder / "gamedata.dat.tmp-4242-0") << "another writer's save";
    c.make(lock);

    Engine::LogCapture log;
    ProgressFile progress(main);
    EXPECT_FALSE(progress.Open());
    EXPECT_TRUE(progress.lockedOut());
    EXPECT_EQ(log.lines(), (std::vector<Engine::LogLine>{
                               {Engine::LogLevel::Warning, "Progress: could not lock " + lock.string() + " (" + c.why +
                                                               "); this instance plays without saving"}}));
    EXPECT_EQ(progress.Load().record, WithHazelnuts(5));
    EXPECT_FALSE(progress.Save(WithHazelnuts(1), true));
    progress.Flush();
    // The record is still 5 and there is no backup, so the refused save of 1 has not touched the
    // files even after a flush.
    EXPECT_EQ(ProgressFile::Read(main).record, WithHazelnuts(5));
    EXPECT_FALSE(fs::exists(Engine::AtomicFile::BackupPath(main)));
    EXPECT_TRUE(fs::exists(folder / "gamedata.dat.tmp-4242-0"));
  }
}

TEST_F(ProgressFileTest, TheHolderRemovesWhatInterruptedSavesLeftAndNothingElse) {
  SaveGenerations({1});
  // The first two names carry the suffix of an interrupted save, for the file and for its backup,
  // and must go. The third lacks the two numbers and the fourth belongs to another file, so both
  // must stay.
  for (const char* name :
       {"gamedata.dat.tmp-4242-0", "gamedata.dat.bak.tmp-4242-1", "gamedata.dat.tmp", "other.tmp-1-1"})
    std::ofstream(dir / name) << "left";
  // The link matches the pattern too and has to be removed itself. Its target does not exist, so a
  // check that follows links would take it for missing.
  ASSERT_EQ(::symlink("/nonexistent", (dir / "gamedata.dat.tmp-4242-2").c_str()), 0);
  EXPECT_EQ(OpenAndLoad().record, WithHazelnuts(1));
  EXPECT_EQ(Names(dir.path()),
            (std::set<std::string>{"gamedata.dat", "gamedata.dat.lock", "gamedata.dat.tmp", "other.tmp-1-1"}));
}

// A FIFO where a file is expected would hold the game's start forever.
TEST_F(ProgressFileTest, SpecialFilesInPlaceOfTheFilesAreDamagedNotWaitedOn) {
  for (const bool atBackup : {false, true}) {
    ::Test::TempDir folder;
    const fs::path main = folder / "gamedata.dat";
    // With the FIFO as the main file, the load falls back to a good backup holding 1. With the
    // FIFO as the backup, the main file is missing and the record ends up empty.
    const fs::path fifo = atBackup ? Engine::AtomicFile::BackupPath(main) : main;
    // The backup is read when the file is missing or damaged.
    if (!atBackup) {
      ::Test::WriteBytes(Engine::AtomicFile::BackupPath(main), ZV::Progress::ProgressStream::Write(WithHazelnuts(1)));
    }
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    ::Test::FifoWatchdog watchdog(fifo);
    Engine::LogCapture log;
    ProgressFile progress(main);
    // Opening a FIFO for reading normally blocks until a writer comes, so the watchdog is already
    // running before the load can touch it.
    ASSERT_TRUE(progress.Open());
    const auto loaded = progress.Load();
    watchdog.Stop();
    EXPECT_FALSE(watchdog.fired()) << "the load waited on " << fifo;
    EXPECT_EQ(log.Count(fifo.string() + " could not be read (not a regular file)"), 1) << fifo;
    EXPECT_EQ(loaded.record, atBackup ? ProgressRecord() : WithHazelnuts(1)) << fifo;
    // A FIFO is treated like any damaged file: it is moved out of the way, so the next save finds
    // its path free.
    EXPECT_FALSE(fs::exists(fifo)) << "moved aside";
    EXPECT_EQ(::Test::DamagedCopies(folder.path(), fifo.filename().string()).size(), 1u);
  }
}

}  // namespace
