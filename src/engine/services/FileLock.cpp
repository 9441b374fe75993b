/*
 * Takes an exclusive flock without waiting and ties it to one descriptor. TryLock stores that
 * descriptor in _fd only after the last check passes, so a non-negative _fd means the lock is
 * held; earlier exits close it themselves.
 */
#include "engine/services/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace Engine {

namespace {
std::atomic<bool (*)()> platformCheck{nullptr};
}  // namespace

void FileLock::SetPlatformCheck(bool (*holdsData)()) { platformCheck = holdsData; }

FileLock::~FileLock() { Release(); }

// The source is left at -1, so its destructor releases nothing.
FileLock::FileLock(FileLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

FileLock::Status FileLock::TryLock(const std::filesystem::path& path, std::string& error) {
  // flock belongs to the open file, not the process: retrying the same path with the old
  // descriptor still open would report HeldElsewhere against ourselves.
  Release();
  // O_NONBLOCK: a FIFO planted under the name must not hold the start up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return Status::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return Status::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first, since close may overwrite errno.
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) return Status::HeldElsewhere;
    error = std::strerror(reason);
    return Status::Failed;
  }
  // Loaded once, so the pointer tested is the one called.
  if (bool (*holdsData)() = platformCheck.load(); holdsData && !holdsData()) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return Status::HeldElsewhere;
  }
  _fd = fd;
  return Status::Held;
}

void FileLock::Release() {
  if (_fd < 0) return;
  ::flock(_fd, LOCK_UN);
  ::close(_fd);
  _fd = -1;
}

}  // namespace Engine
