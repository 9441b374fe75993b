#include "support/FifoWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace Test {

FifoWatchdog::FifoWatchdog(std::filesystem::path fifo, double graceSeconds)
    : _fifo(std::move(fifo)), _thread([this, graceSeconds] { Watch(graceSeconds); }) {}

FifoWatchdog::~FifoWatchdog() { Stop(); }

void FifoWatchdog::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _stopped.notify_all();
  if (_thread.joinable()) _thread.join();
}

void FifoWatchdog::Watch(double graceSeconds) {
  std::unique_lock lock(_mutex);
  if (_stopped.wait_for(lock, std::chrono::duration<double>(graceSeconds), [&] { return _stop; })) return;
  // Still running after the grace time: it waits on the FIFO. A reader waits in open for a writer
  // and a writer for a reader, so the watchdog is both until stopped.
  _fired = true;
  const int reader = ::open(_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = ::open(_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) ::close(writer);
  char sink[4096];
  while (!_stop) {
    if (reader >= 0)
      while (::read(reader, sink, sizeof sink) > 0) {
      }
    _stopped.wait_for(lock, std::chrono::milliseconds(20), [&] { return _stop; });
  }
  if (reader >= 0) ::close(reader);
}

}  // namespace Test
