/*
 * Passes writes from callers to one worker thread through a single waiting slot guarded by the
 * mutex. Handing over fills the slot and raises a counter; Run empties the slot, writes outside
 * the lock and then advances the done number to the one it took. Where HAS_THREADS is false the
 * write happens inside the calling method, with the same numbering and callbacks.
 */
#include "engine/services/AtomicFileWorker.h"

#include "engine/BackgroundWork.h"

namespace Engine {

AtomicFileWorker::AtomicFileWorker(AtomicFile::Target target)
    : _target(std::move(target)), _thread(HAS_THREADS ? std::thread([this] { Run(); }) : std::thread()) {}

AtomicFileWorker::~AtomicFileWorker() {
  {
    std::lock_guard lock(_mutex);
    // Set under the lock, or the worker could test its condition, miss the change and then sleep
    // through the wake-up.
    _stopping = true;
  }
  _wake.notify_one();
  if (_thread.joinable()) _thread.join();
}

void AtomicFileWorker::Write(std::vector<std::uint8_t>& bytes, bool keepBackup) {
  if constexpr (!HAS_THREADS) {
    // Without threads the write is done here and now; the buffers are still swapped, not copied.
    _writing.swap(bytes);
    const std::uint64_t number = ++_handedOver;
    const bool ok = AtomicFile::Write(_target, _writing, keepBackup);
    if (onWritten) onWritten(number, ok);
    _done = number;
    _writing.swap(bytes);
    bytes.clear();
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _waiting.swap(bytes);
    _waitingKeepsBackup = keepBackup;
    _waitingIsProduced = false;
    _hasWaiting = true;
    ++_handedOver;
  }
  bytes.clear();
  _wake.notify_one();
}

void AtomicFileWorker::WriteProduced(bool keepBackup) {
  if constexpr (!HAS_THREADS) {
    const std::uint64_t number = ++_handedOver;
    _writing.clear();
    if (produce(_writing)) {
      const bool ok = AtomicFile::Write(_target, _writing, keepBackup);
      if (onWritten) onWritten(number, ok);
    }
    // Advanced even when nothing was produced, so that waiting for this number ends.
    _done = number;
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _waitingKeepsBackup = keepBackup;
    _waitingIsProduced = true;
    _hasWaiting = true;
    ++_handedOver;
  }
  _wake.notify_one();
}

// Must not be called from produce or onWritten: the number it awaits is marked done only after
// those return.
void AtomicFileWorker::Flush() {
  std::unique_lock lock(_mutex);
  const std::uint64_t awaited = _handedOver;
  _finished.wait(lock, [&] { return _done >= awaited; });
}

std::uint64_t AtomicFileWorker::handedOver() const {
  std::lock_guard lock(_mutex);
  return _handedOver;
}

bool AtomicFileWorker::IsDone(std::uint64_t number) const {
  std::lock_guard lock(_mutex);
  return _done >= number;
}

void AtomicFileWorker::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _hasWaiting || _stopping; });
    if (!_hasWaiting) return;  // stopping, with nothing left to write
    const bool produced = _waitingIsProduced;
    if (!produced) _writing.swap(_waiting);
    const bool keepBackup = _waitingKeepsBackup;
    // Taking the newest number also settles dropped ones: if 2 and 3 arrive while 1 is being
    // written, the next round takes 3, and onWritten is not called for 2.
    const std::uint64_t number = _handedOver;
    _hasWaiting = false;
    lock.unlock();

    if (produced) _writing.clear();
    if (!produced || produce(_writing)) {
      const bool ok = AtomicFile::Write(_target, _writing, keepBackup);
      if (onWritten) onWritten(number, ok);
    }

    lock.lock();
    _done = number;
    _finished.notify_all();
  }
}

}  // namespace Engine
