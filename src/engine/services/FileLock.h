#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// An advisory lock on a file, held from TryLock to destruction, as desktop programs use to keep a
// second instance away from their data. The lock goes with the process: one that dies, however it
// dies, leaves nothing to clean up. Only other holders of the same lock are kept out.
class FileLock {
 public:
  enum class Status {
    Held,           // this object holds the lock
    HeldElsewhere,  // another holder (another instance) has it
    Failed,         // no lock could be taken: the file cannot be made, or is not a file
  };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the lock file if it is missing (never through a link) and takes the lock without
  // waiting. On Failed, error says why.
  Status TryLock(const std::filesystem::path& path, std::string& error);
  bool held() const { return _fd >= 0; }
  // Lets the lock go; the file stays, for the next holder.
  void Release();

  // A platform whose instances do not see each other's locks (the browser's tabs each have their
  // own files in memory) answers here whether this instance holds its data; when it answers no, a
  // lock taken is reported HeldElsewhere. Null: the file lock alone decides.
  static void SetPlatformCheck(bool (*holdsData)());

 private:
  int _fd = -1;
};

}  // namespace Engine
