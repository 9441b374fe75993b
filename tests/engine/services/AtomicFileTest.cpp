#include "engine/services/AtomicFile.h"

#include "engine/Log.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;

// "<name>.damaged-YYYYMMDDTHHMMSSZ", with "-N" when that name was taken.
bool IsDamagedName(const std::string& name, const std::string& original) {
  const std::string prefix = original + ".damaged-";
  if (!name.starts_with(prefix)) return false;
  const std::string stamp = name.substr(prefix.size());
  if (stamp.size() < 16 || stamp[8] != 'T' || stamp[15] != 'Z') return false;
  for (const std::size_t digit : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
    if (!std::isdigit(static_cast<unsigned char>(stamp[digit]))) return false;
  const std::string rest = stamp.substr(16);
  return rest.empty() || (rest.size() >= 2 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), ::isdigit));
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(AtomicFile, WriteReplacesTheTargetAndLeavesNothingElse) {
  ::Test::TempDir dir;
  const fs::path target = dir / "settings.json";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("a longer first content")));
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("second")));
  EXPECT_EQ(::Test::ReadText(target), "second");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"settings.json"});
}

TEST(AtomicFile, KeepBackupKeepsExactlyThePreviousGeneration) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("one"), true));
  EXPECT_FALSE(fs::exists(AtomicFile::BackupPath(target))) << "a first write has nothing to keep";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("two"), true));
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("three"), true));
  EXPECT_EQ(::Test::ReadText(target), "three");
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "two");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gamedata.dat", "gamedata.dat.bak"}));

  // The backup is a file of its own: a later write of the target leaves the kept one as it was.
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("four")));
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "two");
}

TEST(AtomicFile, LeftoversOfAnInterruptedWriteDoNotBlockTheNext) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("old"), true));
  std::ofstream(AtomicFile::TemporaryPath(target)) << "torn";
  std::ofstream(AtomicFile::TemporaryPath(AtomicFile::BackupPath(target))) << "torn";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("new"), true));
  EXPECT_EQ(::Test::ReadText(target), "new");
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "old");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gamedata.dat", "gamedata.dat.bak"}));
}

TEST(AtomicFile, AFailedWriteIsLoggedWithThePathAndChangesNothing) {
  ::Test::TempDir dir;
  const fs::path target = dir / "missing-folder" / "gamedata.dat";
  Engine::LogCapture log;
  EXPECT_FALSE(AtomicFile::Write(target, std::string_view("data"), true));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find((dir / "missing-folder").string()), std::string::npos) << log.lines()[0].text;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(AtomicFile, ReadTellsMissingFromUnreadable) {
  ::Test::TempDir dir;
  std::ofstream(dir / "small") << "12345";
  fs::create_directory(dir / "folder");
  const struct {
    const char* name;
    AtomicFile::ReadStatus status;
    std::string bytes;
  } cases[] = {
      {"small", AtomicFile::ReadStatus::Ok, "12345"},
      {"absent", AtomicFile::ReadStatus::Missing, ""},
      {"folder", AtomicFile::ReadStatus::Failed, ""},
  };
  for (const auto& [name, status, bytes] : cases) {
    const auto result = AtomicFile::Read(dir / name, 5);
    EXPECT_EQ(result.status, status) << name;
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), bytes) << name;
    EXPECT_EQ(result.error.empty(), status == AtomicFile::ReadStatus::Ok) << name;
  }
  const auto tooLarge = AtomicFile::Read(dir / "small", 4);
  EXPECT_EQ(tooLarge.status, AtomicFile::ReadStatus::Failed);
  EXPECT_TRUE(tooLarge.bytes.empty());
}

TEST(AtomicFile, SetAsideMovesTheFileUnderAFreshTimeStampedName) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  std::vector<fs::path> kept;
  for (const char* content : {"first damage", "second damage"}) {
    std::ofstream(target) << content;
    const auto keptAs = AtomicFile::SetAside(target);
    ASSERT_TRUE(keptAs.has_value());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(::Test::ReadText(*keptAs), content);
    EXPECT_TRUE(IsDamagedName(keptAs->filename().string(), "gamedata.dat")) << *keptAs;
    kept.push_back(*keptAs);
  }
  EXPECT_NE(kept[0], kept[1]) << "a second damaged file must not replace the first";

  Engine::LogCapture log;
  EXPECT_FALSE(AtomicFile::SetAside(dir / "absent").has_value());
  EXPECT_EQ(log.Count((dir / "absent").string()), 1);
}

}  // namespace
