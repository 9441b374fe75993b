/*
 * Checks that a file is either replaced as a whole or left as it was, along with its backup,
 * leftover temporary files, size-limited reads, damaged files moved aside and the change listener.
 * A Target joins the file's path with the two names one writer uses on the way, temporary and
 * stagedBackup. Several tests plant torn files, links or FIFOs under such names, write, and then
 * compare the content and often the whole folder listing. The change listener is shared by all
 * writes, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/services/AtomicFile.h"
#include "support/FifoWatchdog.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;

// "<name>.damaged-YYYYMMDDTHHMMSSZ", with "-N" when that name was taken.
bool IsDamagedName(const std::string& name, const std::string& original) {
  const std::string prefix = original + ".damaged-";
  if (!name.starts_with(prefix)) return false;
  const std::string stamp = name.substr(prefix.size());
  // The stamp is 16 characters long, with T at index 8 and Z at index 15. The length is tested
  // first so that the indexing here and in the loop below stays in range.
  if (stamp.size() < 16 || stamp[8] != 'T' || stamp[15] != 'Z') return false;
  for (const std::size_t digit : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
    if (!std::isdigit(static_cast<unsigned char>(stamp[digit]))) return false;
  const std::string rest = stamp.substr(16);
  // After the stamp comes either nothing or a dash with at least one digit: "-2" passes, a lone
  // "-" does not.
  return rest.empty() || (rest.size() >= 2 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), ::isdigit));
}

// A set compares equal in whatever order the directory iterator returns its entries, and a single
// stray entry makes the comparison fail.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(AtomicFile, WriteReplacesTheTargetAndLeavesNothingElse) {
  ::Test::TempDir dir;
  const fs::path target = dir / "settings.json";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("a longer first content")));
  // Shorter than the first content, so overwriting the old file in place without truncating it
  // would leave a tail that the read below would show.
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("second")));
  EXPECT_EQ(::Test::ReadText(target), "second");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"settings.json"});
}

TEST(AtomicFile, KeepBackupKeepsExactlyThePreviousGeneration) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  // The third argument asks for a backup. Over the writes "one", "two" and "three" the backup goes
  // from absent to "one" to "two", so just one older generation exists at a time.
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

  // Only a file becomes the backup: a FIFO in the target's place is replaced and not kept.
  fs::remove(target);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  Engine::LogCapture log;
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("five"), true));
  EXPECT_EQ(::Test::ReadText(target), "five");
  // Asserted before the read, because opening a FIFO for reading would wait for a writer and hang
  // the test.
  ASSERT_TRUE(fs::is_regular_file(AtomicFile::BackupPath(target)));
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "two");
  // Failing to keep a backup is logged but does not fail the write: "five" is in place, and the
  // older backup "two" is still there.
  EXPECT_EQ(log.Count("Could not keep the previous"), 1);
}

TEST(AtomicFile, LeftoversOfAnInterruptedWriteDoNotBlockTheNext) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("old"), true));
  // Built by the test itself, so that the torn files can be planted under the very names this
  // writer is about to use.
  const AtomicFile::Target writer(target);
  std::ofstream(writer.temporary) << "torn";
  std::ofstream(writer.stagedBackup) << "torn";
  ASSERT_TRUE(
      AtomicFile::Write(writer, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("new"), 3), true));
  EXPECT_EQ(::Test::ReadText(target), "new");
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "old");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gamedata.dat", "gamedata.dat.bak"}));

  // Leftovers under other writers' names are removed on request, and only those.
  std::ofstream(dir / "gamedata.dat.tmp-77-3") << "torn";
  std::ofstream(dir / "gamedata.dat.bak.tmp-77-4") << "torn";
  // This name also begins with "gamedata.dat.tmp", so matching on that much alone would delete a
  // file that no writer made. Only the two names with a dash after "tmp" count, hence the 2 below.
  std::ofstream(dir / "gamedata.dat.tmpl") << "not ours";
  EXPECT_EQ(AtomicFile::RemoveLeftovers(target), 2);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gamedata.dat", "gamedata.dat.bak", "gamedata.dat.tmpl"}));
}

// Two writers of one file (two instances of the game) must not share a temporary file: one would
// truncate the other's just before it is renamed into place.
TEST(AtomicFile, EachWriterHasATemporaryNameOfItsOwn) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  // Both Targets are made in one process for one path, so neither the path nor the process id
  // would be enough to tell their temporary names apart.
  const AtomicFile::Target first(target), second(target);
  EXPECT_NE(first.temporary, second.temporary);
  EXPECT_NE(first.stagedBackup, second.stagedBackup);
  EXPECT_TRUE(AtomicFile::IsTemporaryOf(first.temporary, target));
  EXPECT_TRUE(AtomicFile::IsTemporaryOf(second.stagedBackup, target));
  // The backup is meant to last. Its name starts with the target's too, but it must not be taken
  // for a temporary file.
  EXPECT_FALSE(AtomicFile::IsTemporaryOf(AtomicFile::BackupPath(target), target));

  std::ofstream(first.temporary) << "the first writer's save, half written";
  const std::string text = "the second writer's save";
  ASSERT_TRUE(
      AtomicFile::Write(second, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), true));
  EXPECT_EQ(::Test::ReadText(first.temporary), "the first writer's save, half written");
  EXPECT_EQ(::Test::ReadText(target), text);
}

// Whatever is planted under a temporary name, the write lands in a fresh file of its own.
TEST(AtomicFile, ATemporaryNameIsNeverWrittenThrough) {
  ::Test::TempDir dir, outside;
  const fs::path target = dir / "gamedata.dat";
  const fs::path victim = outside / "victim.txt";
  std::ofstream(victim) << "keep me";
  for (const char* planted : {"symlink", "fifo"}) {
    // Each pass needs its own Target, whose temporary name is read here so that something can be
    // planted there before the write.
    const AtomicFile::Target writer(target);
    if (std::string(planted) == "symlink") {
      ASSERT_EQ(::symlink(victim.c_str(), writer.temporary.c_str()), 0);
    } else {
      ASSERT_EQ(::mkfifo(writer.temporary.c_str(), 0600), 0);
    }
    ::Test::FifoWatchdog watchdog(writer.temporary);
    const std::string text = std::string("written past a ") + planted;
    EXPECT_TRUE(AtomicFile::Write(writer, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    // Opening a FIFO for writing waits for a reader, so a write through the planted name would
    // hang. The watchdog is there to notice that, and fired() tells whether it had to.
    watchdog.Stop();
    EXPECT_FALSE(watchdog.fired()) << planted;
    EXPECT_EQ(::Test::ReadText(target), text);
    EXPECT_EQ(::Test::ReadText(victim), "keep me") << planted;
    // symlink_status does not follow links, so this fails if the planted link itself was moved
    // into the target's place, even though it leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << planted;
  }
}

TEST(AtomicFile, AFailedWriteIsLoggedWithThePathAndChangesNothing) {
  ::Test::TempDir dir;
  // The parent folder does not exist, and a failed write must not create it: the temporary folder
  // is still empty at the end.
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
    // The limit of 5 is exactly the size of "small", so a file as large as the limit is still read
    // in full. Further down a limit of 4 makes the same file fail, with no partial bytes returned.
    const auto result = AtomicFile::Read(dir / name, 5);
    EXPECT_EQ(result.status, status) << name;
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), bytes) << name;
    // The error text is empty for Ok alone, so a missing file carries a text as well and callers
    // have to go by the status.
    EXPECT_EQ(result.error.empty(), status == AtomicFile::ReadStatus::Ok) << name;
  }
  // A FIFO fails at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ::Test::FifoWatchdog watchdog(dir / "fifo");
  const auto fifo = AtomicFile::Read(dir / "fifo", 5);
  watchdog.Stop();
  EXPECT_FALSE(watchdog.fired());
  EXPECT_EQ(fifo.status, AtomicFile::ReadStatus::Failed);
  EXPECT_EQ(fifo.error, "not a regular file");

  const auto tooLarge = AtomicFile::Read(dir / "small", 4);
  EXPECT_EQ(tooLarge.status, AtomicFile::ReadStatus::Failed);
  EXPECT_TRUE(tooLarge.bytes.empty());
}

TEST(AtomicFile, SetAsideMovesTheFileUnderAFreshTimeStampedName) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  std::vector<fs::path> kept;
  // Both passes can fall within the same second and so get the same time stamp. The second name
  // must then differ by its "-N" ending.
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

namespace {
// NoteChange is a plain function without captures, so what it hears is collected here. The test
// empties the list before it registers the listener.
std::vector<fs::path> changes;
void NoteChange(const fs::path& path) { changes.push_back(path); }
}  // namespace

// The browser build copies each file it is told of and writes its folders back to IndexedDB; a
// change it is not told of, or told of under another name, is lost at the next page load, and a
// failed write must not make it store a half-done folder.
TEST(AtomicFile, ChangeListenerHearsEveryReplacementAndSetAsideButNoFailure) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  changes.clear();
  AtomicFile::OnChanged(&NoteChange);
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("first")));
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("second"), true));
  // One call for each write, with the target's own path. The second write also makes a backup, yet
  // neither that nor a temporary name is reported.
  EXPECT_EQ(changes, (std::vector<fs::path>{target, target}));
  {
    Engine::LogCapture quiet;
    EXPECT_FALSE(AtomicFile::Write(dir / "missing-folder" / "x", std::string_view("data")));
  }
  EXPECT_EQ(changes.size(), 2u);
  ASSERT_TRUE(AtomicFile::SetAside(target));
  // Moving the file aside is reported under the name it had, not under its new damaged name.
  EXPECT_EQ(changes, (std::vector<fs::path>{target, target, target}));
  // Null switches the listener off, which the next write proves by leaving the count at 3.
  AtomicFile::OnChanged(nullptr);
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("third")));
  EXPECT_EQ(changes.size(), 3u);
}
