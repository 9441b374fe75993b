#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Test {

// Frees code under test that opened a FIFO and now waits for the other end forever: if Stop is
// not called within the grace time, fired() tells the test that the code was still at work (it
// was waiting), and the watchdog opens the other end (and drains it) to let it go on.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo, double graceSeconds = 2.0);
  ~FifoWatchdog();
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  void Stop();
  bool fired() const { return _fired; }

 private:
  void Watch(double graceSeconds);

  const std::filesystem::path _fifo;
  std::mutex _mutex;
  std::condition_variable _stopped;
  bool _stop = false;
  std::atomic<bool> _fired{false};
  std::thread _thread;
};

}  // namespace Test
