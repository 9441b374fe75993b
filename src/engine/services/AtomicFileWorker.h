#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/AtomicFile.h"

namespace Engine {

// Writes one file atomically (AtomicFile::Write) on a thread of its own, so that the thread that
// hands the bytes over never waits for the disk. Only the newest bytes matter: bytes still waiting
// when newer ones arrive are dropped. Buffers are swapped, not copied, between the caller and the
// thread, so once each has grown to the file's size no write allocates. Destruction writes what is
// still waiting before it returns.
class AtomicFileWorker {
 public:
  explicit AtomicFileWorker(AtomicFile::Target target);
  ~AtomicFileWorker();
  AtomicFileWorker(const AtomicFileWorker&) = delete;
  AtomicFileWorker& operator=(const AtomicFileWorker&) = delete;

  // Takes the bytes (the caller's buffer comes back empty, holding memory of an earlier write)
  // and wakes the thread. With keepBackup the file it replaces is kept as "<name>.bak".
  void Write(std::vector<std::uint8_t>& bytes, bool keepBackup);
  // Asks for a write of the bytes `produce` makes, called on the worker's thread just before the
  // write: for a caller whose bytes take longer to make than to hand over. Like Write, only the
  // newest request matters.
  void WriteProduced(bool keepBackup);
  // Waits until every write handed over so far is on disk or has failed.
  void Flush();
  // The number of the last Write (0 before the first), and whether every write up to `number`
  // is on disk, has failed or was dropped for a newer one; neither waits for the disk.
  std::uint64_t handedOver() const;
  bool IsDone(std::uint64_t number) const;

  // Fills the buffer (which holds an earlier write's bytes) for WriteProduced; false writes
  // nothing. Set before the first WriteProduced.
  std::function<bool(std::vector<std::uint8_t>& bytes)> produce;

  // Called on the worker's thread after each write, with its number (counting from 1 in the
  // order Write was called) and whether it succeeded. Set before the first Write.
  std::function<void(std::uint64_t number, bool ok)> onWritten;

  const AtomicFile::Target& target() const { return _target; }

 private:
  void Run();

  const AtomicFile::Target _target;
  mutable std::mutex _mutex;
  std::condition_variable _wake;      // new bytes, or the end
  std::condition_variable _finished;  // a write ended
  std::vector<std::uint8_t> _waiting;
  std::vector<std::uint8_t> _writing;
  bool _waitingKeepsBackup = false;
  bool _waitingIsProduced = false;
  bool _hasWaiting = false;
  bool _stopping = false;
  std::uint64_t _handedOver = 0;  // number of the last Write
  std::uint64_t _done = 0;        // every write up to this number is written, failed or dropped
  std::thread _thread;            // last: it starts once everything above is ready
};

}  // namespace Engine
