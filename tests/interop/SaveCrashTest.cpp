#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/services/AtomicFile.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ZV::Progress::ProgressFile;

constexpr int KILLS = 1000;
constexpr auto TIME_LIMIT = std::chrono::seconds(50);

struct Child {
  pid_t pid = -1;
  int output = -1;
};

Child Spawn(const fs::path& file, long firstValue) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  const std::string path = TOLVU_CRASH_CHILD;
  const std::string fileArgument = file.string();
  const std::string valueArgument = std::to_string(firstValue);
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(fileArgument.c_str()),
                  const_cast<char*>(valueArgument.c_str()), nullptr};
  Child child;
  if (::posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  child.output = pipeEnds[0];
  return child;
}

// Waits for the child's first line, which it writes once it is about to save.
bool AwaitReady(int fd) {
  std::string line;
  char c = 0;
  while (line != "ready\n") {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    line += c;
  }
  return true;
}

// Everything the child reported before it died.
std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// The last value of the child's lines of that kind ("s": handed over, "w": on disk), or none.
long LastReported(const std::string& text, char kind, long none) {
  long last = none;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (end - start > 2 && text[start] == kind && text[start + 1] == ' ')
      last = std::stol(text.substr(start + 2, end - start - 2));
  return last;
}

bool AnyTemporaryOf(const fs::path& file) {
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (Engine::AtomicFile::IsTemporaryOf(entry.path(), file)) return true;
  return false;
}

// The writer thread writes the newest save handed to it, so a kill leaves on disk the last save
// that was reported written, or one handed over after it whose write the kill did not stop.
TEST(SaveCrash, EveryKillLeavesTheLastSaveOrTheOneBefore) {
  ::Test::TempDir dir;
  const fs::path file = dir / "gamedata.dat";
  std::mt19937 random(20240611);  // the same schedule of kills on every run
  std::uniform_int_distribution<int> delayMicroseconds(0, 6000);

  long lastLoaded = 0;  // 0: nothing saved yet
  int kills = 0;
  int killsDuringASave = 0;
  const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
  for (; kills < KILLS && std::chrono::steady_clock::now() < deadline; ++kills) {
    const Child child = Spawn(file, lastLoaded + 1);
    ASSERT_GT(child.pid, 0) << "cannot start " << TOLVU_CRASH_CHILD;
    ASSERT_TRUE(AwaitReady(child.output)) << "the child ended before it began saving";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    const std::string output = ReadAll(child.output);
    const long written = LastReported(output, 'w', lastLoaded);
    const long handedOver = LastReported(output, 's', lastLoaded);
    ::close(child.output);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    if (AnyTemporaryOf(file)) ++killsDuringASave;

    const auto loaded = ProgressFile::Read(file);
    // Killed before its first save completed: there is nothing yet, and nothing torn.
    if (written == 0 && loaded.source == ProgressFile::Source::Nothing && !loaded.fileExisted) continue;
    ASSERT_EQ(loaded.source, ProgressFile::Source::Main) << "kill " << kills;
    const std::int32_t* counter = loaded.record.intValues.Find("counter");
    const std::string* padding = loaded.record.stringValues.Find("padding");
    ASSERT_TRUE(counter && padding) << "kill " << kills;
    ASSERT_TRUE(*counter >= written && *counter <= handedOver)
        << "kill " << kills << ": loaded " << *counter << " after the child wrote " << written << " and handed over "
        << handedOver;
    ASSERT_EQ(padding->size(), static_cast<std::size_t>(*counter % 7) * 1500) << "a record mixed from two saves";

    // The generation before is complete too; a kill between keeping it and replacing the file
    // leaves both holding the same save.
    const auto before = ProgressFile::Read(Engine::AtomicFile::BackupPath(file));
    if (before.source == ProgressFile::Source::Main) {
      ASSERT_NE(before.record.intValues.Find("counter"), nullptr);
      ASSERT_LE(*before.record.intValues.Find("counter"), *counter);
    } else {
      ASSERT_FALSE(before.fileExisted) << "kill " << kills << ": the backup is there but unreadable";
    }
    lastLoaded = *counter;
  }

  EXPECT_GE(kills, 200) << "too few kills in the time limit";
  EXPECT_GT(killsDuringASave, 0) << "no kill landed inside a save, so the test proved nothing";
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  RecordProperty("kills", kills);
  RecordProperty("killsDuringASave", killsDuringASave);
  RecordProperty("lastValue", static_cast<int>(lastLoaded));
}

}  // namespace
