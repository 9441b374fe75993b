/*
 * Checks that a lock file has one holder at a time, that the lock moves with its object, and that
 * a platform check can refuse it. TryLock answers Held, HeldElsewhere or Failed, and fills in the
 * error text when it fails.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/services/FileLock.h"
#include "support/TempDir.h"

namespace {

using Engine::FileLock;

TEST(FileLock, OneHolderAtATime) {
  ::Test::TempDir dir;
  const auto path = dir / "gamedata.dat.lock";
  std::string error;
  FileLock first, second;
  EXPECT_EQ(first.TryLock(path, error), FileLock::Status::Held);
  // Both objects live in one process and must still shut each other out. A lock owned by the
  // process as a whole, such as an fcntl record lock, would let the second one in.
  EXPECT_EQ(second.TryLock(path, error), FileLock::Status::HeldElsewhere);
  EXPECT_FALSE(second.held());
  FileLock moved = std::move(first);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(second.TryLock(path, error), FileLock::Status::HeldElsewhere) << "the lock moved with the object";
  moved.Release();
  EXPECT_EQ(second.TryLock(path, error), FileLock::Status::Held);
}

// A browser tab that does not hold the page's data is another instance, though its lock file is
// its own; the lock it took on the way is let go.
TEST(FileLock, APlatformThatHoldsNoDataMakesTheLockAnotherInstances) {
  ::Test::TempDir dir;
  const auto path = dir / "gamedata.dat.lock";
  std::string error;
  FileLock lock;
  FileLock::SetPlatformCheck([] { return false; });
  EXPECT_EQ(lock.TryLock(path, error), FileLock::Status::HeldElsewhere);
  EXPECT_FALSE(lock.held());
  FileLock::SetPlatformCheck([] { return true; });
  EXPECT_EQ(lock.TryLock(path, error), FileLock::Status::Held);
  lock.Release();
  // The check is set for the whole class, so it is removed here before it can affect other tests.
  FileLock::SetPlatformCheck(nullptr);
  EXPECT_EQ(lock.TryLock(path, error), FileLock::Status::Held);
}

TEST(FileLock, NoLockThroughALinkAFifoOrAMissingFolder) {
  ::Test::TempDir dir;
  std::ofstream(dir / "target") << "outside";
  // The link leads to an existing file, so following it would work. The failure expected below has
  // to come from refusing the link itself.
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo.lock").c_str(), 0600), 0);
  for (const char* name : {"link.lock", "fifo.lock", "missing/x.lock"}) {
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.TryLock(dir / name, error), FileLock::Status::Failed) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_FALSE(lock.held()) << name;
  }
}

}  // namespace
