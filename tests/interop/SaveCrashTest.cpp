#include "engine/services/AtomicFile.h"
#include "engine/services/nrbf/ProgressFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Engine::ProgressFile;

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

// Every value the child reported before it died; the last one is its last completed save.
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

long LastReported(const std::string& text, long none) {
  const auto end = text.find_last_of('\n');
  if (end == std::string::npos) return none;
  const auto before = end == 0 ? std::string::npos : text.find_last_of('\n', end - 1);
  const auto start = before == std::string::npos ? 0 : before + 1;
  return std::stol(text.substr(start, end - start));
}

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
    const long reported = LastReported(ReadAll(child.output), lastLoaded);
    ::close(child.output);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    if (fs::exists(Engine::AtomicFile::TemporaryPath(file))) ++killsDuringASave;

    const auto loaded = ProgressFile::Load(file);
    // Killed before its first save completed: there is nothing yet, and nothing torn.
    if (reported == 0 && loaded.source == ProgressFile::Source::Nothing && !loaded.fileExisted) continue;
    ASSERT_EQ(loaded.source, ProgressFile::Source::Main) << "kill " << kills;
    const std::int32_t* counter = loaded.record.intValues.Find("counter");
    const std::string* padding = loaded.record.stringValues.Find("padding");
    ASSERT_TRUE(counter && padding) << "kill " << kills;
    ASSERT_TRUE(*counter == reported || *counter == reported + 1)
        << "kill " << kills << ": loaded " << *counter << " after the child reported " << reported;
    ASSERT_EQ(padding->size(), static_cast<std::size_t>(*counter % 7) * 1500) << "a record mixed from two saves";

    // The generation before is complete too; a kill between keeping it and replacing the file
    // leaves both holding the same save.
    const auto before = ProgressFile::Load(Engine::AtomicFile::BackupPath(file));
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
