/*
 * Checks the worker that writes one file on a thread of its own. Requests are numbered from 1, a
 * newer one replaces those still waiting, and onWritten reports the number and the outcome of a
 * write. The bytes come with the request through Write, or from the produce callback after
 * WriteProduced. To make requests pile up, the first two tests hold the worker's thread inside
 * onWritten with a pair of promises. Callbacks are set before the first request, and a mutex
 * guards the lists that both threads use.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/services/AtomicFileWorker.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;
using Engine::AtomicFileWorker;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(AtomicFileWorker, WritesTheNewestBytesAndDropsThoseOvertaken) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  AtomicFileWorker worker{AtomicFile::Target(target)};
  // firstDone tells the test that write 1 has finished, and goOn lets the worker's thread leave
  // the callback again.
  std::promise<void> firstDone, goOn;
  std::shared_future<void> mayGoOn = goOn.get_future().share();
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, bool>> written;
  worker.onWritten = [&](std::uint64_t number, bool ok) {
    {
      std::lock_guard lock(mutex);
      written.emplace_back(number, ok);
    }
    if (number == 1) {
      firstDone.set_value();
      mayGoOn.wait();  // the thread is busy while the next three arrive
    }
  };

  std::vector<std::uint8_t> buffer = Bytes("one");
  worker.Write(buffer, false);
  EXPECT_TRUE(buffer.empty()) << "the bytes were taken, not copied";
  firstDone.get_future().wait();
  EXPECT_EQ(::Test::ReadText(target), "one");
  for (const char* text : {"two", "three", "four"}) {
    buffer = Bytes(text);
    worker.Write(buffer, true);
  }
  goOn.set_value();
  worker.Flush();
  EXPECT_EQ(::Test::ReadText(target), "four");
  // "two" and "three" were overtaken and never reached the disk, so the generation before "four"
  // is "one".
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "one") << "the newest write's backup choice holds";
  std::lock_guard lock(mutex);
  // The three requests made while the thread was held are numbers 2 to 4. Overtaken requests use
  // up a number but get no callback, so 4 follows 1 directly.
  EXPECT_EQ(written, (std::vector<std::pair<std::uint64_t, bool>>{{1, true}, {4, true}}));
}

// Bytes that take long to make are made on the worker's thread, once for all the requests that
// waited, and a producer with nothing new writes nothing.
TEST(AtomicFileWorker, ProducedBytesAreMadeOnTheWorkersThreadOnceForTheRequestsThatWaited) {
  ::Test::TempDir dir;
  const fs::path target = dir / "history.log";
  AtomicFileWorker worker{AtomicFile::Target(target)};
  std::promise<void> firstDone, goOn;
  std::shared_future<void> mayGoOn = goOn.get_future().share();
  std::mutex mutex;
  std::vector<std::string> made;
  std::vector<std::uint64_t> written;
  std::string next = "one";
  bool elsewhere = true;
  const std::thread::id caller = std::this_thread::get_id();
  worker.produce = [&](std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex);
    elsewhere = elsewhere && std::this_thread::get_id() != caller;
    // Noted before the early return, so the list also shows the call that had nothing new.
    made.push_back(next);
    if (next.empty()) return false;
    bytes.assign(next.begin(), next.end());
    return true;
  };
  worker.onWritten = [&](std::uint64_t number, bool) {
    {
      // The lock ends with this block, before the wait below. The test takes the same mutex to
      // change next while this thread is held, and the two would deadlock if it were still locked.
      std::lock_guard lock(mutex);
      written.push_back(number);
    }
    if (number == 1) {
      firstDone.set_value();
      mayGoOn.wait();
    }
  };
  worker.WriteProduced(false);
  firstDone.get_future().wait();
  {
    std::lock_guard lock(mutex);
    next = "three";
  }
  worker.WriteProduced(true);
  worker.WriteProduced(true);
  goOn.set_value();
  worker.Flush();
  EXPECT_EQ(::Test::ReadText(target), "three");
  EXPECT_EQ(::Test::ReadText(AtomicFile::BackupPath(target)), "one");
  {
    std::lock_guard lock(mutex);
    next.clear();
  }
  worker.WriteProduced(true);
  worker.Flush();
  EXPECT_EQ(::Test::ReadText(target), "three");
  std::lock_guard lock(mutex);
  EXPECT_TRUE(elsewhere);
  EXPECT_EQ(made, (std::vector<std::string>{"one", "three", ""}));
  // Requests 2 and 3 waited together and were answered by one write under number 3. Request 4
  // found next empty, so it was neither written nor reported.
  EXPECT_EQ(written, (std::vector<std::uint64_t>{1, 3}));
}

TEST(AtomicFileWorker, WhatIsWaitingIsWrittenBeforeTheWorkerGoes) {
  ::Test::TempDir dir;
  const fs::path target = dir / "gamedata.dat";
  // Repeated because the destructor may meet the thread before, during or after the first write.
  // The text differs in each round, so a file left by the round before cannot pass.
  for (int round = 0; round < 20; ++round) {
    auto worker = std::make_unique<AtomicFileWorker>(AtomicFile::Target(target));
    std::vector<std::uint8_t> buffer = Bytes("first");
    worker->Write(buffer, false);
    buffer = Bytes("round " + std::to_string(round));
    worker->Write(buffer, false);
    worker.reset();
    EXPECT_EQ(::Test::ReadText(target), "round " + std::to_string(round));
  }
  // A worker that never wrote leaves nothing.
  AtomicFileWorker idle{AtomicFile::Target(dir / "other.dat")};
  idle.Flush();
  EXPECT_FALSE(fs::exists(dir / "other.dat"));
}

TEST(AtomicFileWorker, AFailedWriteIsReportedAndFlushStillReturns) {
  ::Test::TempDir dir;
  AtomicFileWorker worker{AtomicFile::Target(dir / "missing-folder" / "gamedata.dat")};
  bool result = true;
  worker.onWritten = [&](std::uint64_t, bool ok) { result = ok; };
  Engine::LogCapture log;
  std::vector<std::uint8_t> buffer = Bytes("data");
  worker.Write(buffer, false);
  // result is read below without a lock, which relies on Flush returning only after onWritten has
  // run, even when the write failed.
  worker.Flush();
  EXPECT_FALSE(result);
  EXPECT_EQ(log.Count("Could not write"), 1);
}

}  // namespace
