/*
 * Checks how a progress record is saved and loaded in two generations, the file itself and a
 * backup of the save before it. Load tries the main file first, then the backup, and answers an
 * empty record if neither can be used, telling through its source which one it took. Unreadable
 * files are moved aside and logged rather than overwritten. The tests tell generations apart by a
 * single hazelnut count.
 */
#include "engine/services/nrbf/ProgressFile.h"

#include "engine/Log.h"
#include "engine/services/AtomicFile.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Engine::ProgressFile;
using Engine::ProgressRecord;

ProgressRecord WithHazelnuts(int hazelnuts) {
  ProgressRecord record;
  record.intValues.Set("hazelnuts", hazelnuts);
  return record;
}

class ProgressFileTest : public testing::Test {
 protected:
  void SaveGenerations(std::initializer_list<int> values) {
    // Each save turns the file before it into the backup: after 1, 2, 3 the file holds 3, the
    // backup 2, and 1 is gone. At least two values are needed for a backup to exist.
    for (const int value : values) ASSERT_TRUE(ProgressFile::Save(file, WithHazelnuts(value), buffer));
  }

  ::Test::TempDir dir;
  // Members are initialised in the order of declaration, so the directory must stay above this
  // path, and this path above the backup derived from it.
  fs::path file = dir / "gamedata.dat";
  fs::path backup = Engine::AtomicFile::BackupPath(file);
  std::vector<std::uint8_t> buffer;
};

TEST_F(ProgressFileTest, LoadsTheLastSaveAndKeepsTheOneBefore) {
  SaveGenerations({1, 2, 3});
  Engine::LogCapture log;
  const auto loaded = ProgressFile::Load(file);
  EXPECT_EQ(loaded.source, ProgressFile::Source::Main);
  EXPECT_EQ(loaded.record, WithHazelnuts(3));
  EXPECT_TRUE(log.lines().empty());
  // A backup is a complete progress file, so it can be loaded directly by its own path.
  EXPECT_EQ(ProgressFile::Load(backup).record, WithHazelnuts(2));
}

TEST_F(ProgressFileTest, NoFileGivesAnEmptyRecord) {
  const auto loaded = ProgressFile::Load(file);
  EXPECT_EQ(loaded.source, ProgressFile::Source::Nothing);
  EXPECT_FALSE(loaded.fileExisted);
  // Having no file is the normal first start and must not keep the caller from saving.
  EXPECT_TRUE(loaded.writable);
  EXPECT_EQ(loaded.record, ProgressRecord());
}

TEST_F(ProgressFileTest, ADamagedFileIsKeptAsideAndThePreviousGenerationLoads) {
  // The third case contains zero bytes, so its length of 5 is passed explicitly; built from the
  // bare literal, the string would end at the first zero and be empty.
  const std::string damages[] = {"", "garbage", std::string("\0\1\0\0\0", 5)};
  for (const std::string& damage : damages) {
    SaveGenerations({1, 2});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;

    Engine::LogCapture log;
    const auto loaded = ProgressFile::Load(file);
    EXPECT_EQ(loaded.source, ProgressFile::Source::Backup);
    EXPECT_TRUE(loaded.fileExisted);
    EXPECT_EQ(loaded.record, WithHazelnuts(1));
    const auto kept = ::Test::DamagedCopies(dir.path(), "gamedata.dat");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(::Test::ReadText(kept[0]), damage) << "the damaged file is kept as it was";
    // One error tells of the damaged file and where it was kept, and one warning tells that the
    // backup was used instead.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Count(file.string() + " could not be read"), 1) << log.lines()[0].text;
    EXPECT_EQ(log.Count(kept[0].string()), 1) << log.lines()[0].text;
    EXPECT_EQ(log.lines()[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Count(backup.string()), 1) << log.lines()[1].text;

    // Saving now writes the file again and leaves the generation it came from in place.
    ASSERT_TRUE(ProgressFile::Save(file, loaded.record, buffer));
    EXPECT_EQ(ProgressFile::Load(file).source, ProgressFile::Source::Main);
    // Load moved the damaged file away, so this save finds no older file to turn into a backup.
    // File and backup now both hold 1.
    EXPECT_EQ(ProgressFile::Load(backup).record, WithHazelnuts(1));
    // The next pass expects exactly one damaged copy in the same directory, so this one has to go.
    fs::remove(kept[0]);
  }
}

TEST_F(ProgressFileTest, BothGenerationsDamagedGiveAnEmptyRecordAndKeepBoth) {
  SaveGenerations({1, 2});
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "bad main";
  std::ofstream(backup, std::ios::binary | std::ios::trunc) << "bad backup";
  Engine::LogCapture log;
  const auto loaded = ProgressFile::Load(file);
  EXPECT_EQ(loaded.source, ProgressFile::Source::Nothing);
  EXPECT_TRUE(loaded.fileExisted);
  EXPECT_EQ(loaded.record, ProgressRecord());
  // Copies of the file and of its backup are counted under separate names, one each.
  EXPECT_EQ(::Test::DamagedCopies(dir.path(), "gamedata.dat").size(), 1u);
  EXPECT_EQ(::Test::DamagedCopies(dir.path(), "gamedata.dat.bak").size(), 1u);
  EXPECT_EQ(log.Count("could not be read"), 2);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(ProgressFileTest, AMissingFileFallsBackToItsBackup) {
  SaveGenerations({1, 2});
  fs::remove(file);
  const auto loaded = ProgressFile::Load(file);
  EXPECT_EQ(loaded.source, ProgressFile::Source::Backup);
  // Speaks of the main file alone: it is false here although a record was loaded from the backup.
  EXPECT_FALSE(loaded.fileExisted);
  EXPECT_EQ(loaded.record, WithHazelnuts(1));
}

TEST_F(ProgressFileTest, DeleteRemovesTheFileAndItsBackup) {
  SaveGenerations({1, 2});
  // The backup has to go as well, or the next load would bring the deleted progress back.
  ProgressFile::Delete(file);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(ProgressFile::Load(file).source, ProgressFile::Source::Nothing);
}

}  // namespace
