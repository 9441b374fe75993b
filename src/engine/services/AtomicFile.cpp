/*
 * Replaces files so that a reader finds the old content or the new, never a mixture. Write puts
 * the bytes in a temporary file, flushes it, optionally turns the current file into the backup,
 * renames the temporary over the target and flushes the folder; the guarantee rests on that order.
 * The helpers that touch the disk hand back 0 or an errno value, which the public methods log or
 * turn into a result. The writer counter and the change listener are shared by the whole process,
 * hence atomic.
 */
#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) { return std::strerror(error); }

std::atomic<void (*)(const fs::path&)> changeListener{nullptr};

void Changed(const fs::path& path) {
  // Loaded once, so the pointer tested is the pointer called even if another thread changes the
  // listener in between.
  if (void (*listener)(const fs::path&) = changeListener.load()) listener(path);
}

// A descriptor that closes itself on every path out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : _fd(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (_fd >= 0) ::close(_fd);
  }
  int get() const { return _fd; }
  void Reset(int fd) {
    if (_fd >= 0) ::close(_fd);
    _fd = fd;
  }
  bool valid() const { return _fd >= 0; }
  // Closes now and reports the error a deferred write may only show here.
  int Close() {
    const int result = ::close(_fd);
    // Forgets the descriptor even after a failed close, so the destructor does not close a number
    // that may already belong to another file.
    _fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int _fd = -1;
};

// One write call may take only part of the bytes: with 10 to write and 6 taken, the next call
// starts at offset 6. An interrupted call is repeated.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

// A rename changes the folder's entries, not the file's data, so the folder needs its own fsync
// for the new name to survive a power cut.
int SyncFolder(const fs::path& folder) {
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  if (::fsync(dir.get()) != 0) return errno;
  return 0;
}

// O_EXCL makes the open fail with EEXIST when the name is taken, which is how WriteFlushed notices
// a leftover.
constexpr int NEW_FILE_FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Writes a complete, flushed new file at path, a name of this writer alone; no rename. Whatever
// held the name before (a leftover of a write that died, a link, a FIFO) is removed, not written
// through.
int WriteFlushed(const fs::path& path, std::span<const std::uint8_t> bytes) {
  FileHandle file(::open(path.c_str(), NEW_FILE_FLAGS, 0644));
  if (!file.valid() && errno == EEXIST && ::unlink(path.c_str()) == 0)
    file.Reset(::open(path.c_str(), NEW_FILE_FLAGS, 0644));
  if (!file.valid()) return errno;
  if (const int error = WriteAll(file.get(), bytes)) return error;
  // The errno value is copied into the return value before the destructor closes the file, so that
  // close cannot overwrite it.
  if (::fsync(file.get()) != 0) return errno;
  return file.Close();
}

int CopyFlushed(const fs::path& from, const fs::path& to) {
  FileHandle source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!source.valid()) return errno;
  struct stat info {};
  if (::fstat(source.get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(source.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    // The file shrank after its size was taken; the buffer is cut below to what was really read.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return WriteFlushed(to, bytes);
}

// Makes "<name>.bak" the current target without ever removing the target: a hard link staged under
// a temporary name and renamed over the old backup, or a flushed copy where links are refused.
int KeepBackup(const AtomicFile::Target& target) {
  const fs::path& staged = target.stagedBackup;
  // Only a file is kept: a FIFO or a device in the target's place would become the backup.
  struct stat info {};
  if (::stat(target.path.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  ::unlink(staged.c_str());
  // The link gives the old content a second name, so the later rename over the target takes away
  // only the first one.
  if (::link(target.path.c_str(), staged.c_str()) != 0) {
    if (const int error = CopyFlushed(target.path, staged)) {
      ::unlink(staged.c_str());
      return error;
    }
  }
  if (::rename(staged.c_str(), target.backup.c_str()) != 0) {
    const int error = errno;
    ::unlink(staged.c_str());
    return error;
  }
  return 0;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The stamp takes 16 characters plus the terminator, well within the 32.
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

fs::path AtomicFile::BackupPath(const fs::path& path) {
  fs::path backup = path;
  backup += ".bak";
  return backup;
}

namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";

// "<name>.tmp-<pid>-<n>", n counting the writers of this process.
fs::path TemporaryName(const fs::path& path, unsigned writer) {
  fs::path temporary = path;
  temporary += std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" + std::to_string(writer);
  return temporary;
}

std::atomic<unsigned> writers{0};

}  // namespace

// The parameter has been moved from, so everything is derived from the member path, which is
// declared first and therefore initialized first.
AtomicFile::Target::Target(fs::path file) : path(std::move(file)), backup(BackupPath(path)) {
  // Only the uniqueness of the number matters and nothing is published through it, so relaxed
  // order is enough.
  const unsigned writer = writers.fetch_add(1, std::memory_order_relaxed);
  temporary = TemporaryName(path, writer);
  stagedBackup = TemporaryName(backup, writer);
  folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool AtomicFile::IsTemporaryOf(const fs::path& candidate, const fs::path& path) {
  const std::string name = candidate.filename().string();
  // Two prefixes are needed because "save.json.bak.tmp-4242-0" does not begin with
  // "save.json.tmp-". Only file names are compared, not folders.
  for (const std::string& prefix : {path.filename().string(), BackupPath(path).filename().string()})
    if (name.starts_with(prefix + std::string(TEMPORARY_MARK))) return true;
  return false;
}

int AtomicFile::RemoveLeftovers(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code error;
  // Names are gathered first and removed afterwards, so this loop does not change the folder under
  // its own iterator.
  std::vector<fs::path> found;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (IsTemporaryOf(entry->path(), path)) found.push_back(entry->path());
  int removed = 0;
  for (const fs::path& leftover : found)
    if (::unlink(leftover.c_str()) == 0) ++removed;
  return removed;
}

bool AtomicFile::Write(const fs::path& path, std::span<const std::uint8_t> bytes, bool keepBackup) {
  return Write(Target(path), bytes, keepBackup);
}

bool AtomicFile::Write(const Target& target, std::span<const std::uint8_t> bytes, bool keepBackup) {
  const fs::path& path = target.path;
  const fs::path& temporary = target.temporary;
  // The data must be on disk before the rename; otherwise a power cut could leave the target's
  // name on an incomplete file.
  if (const int error = WriteFlushed(temporary, bytes)) {
    Log::Error("Could not write {0}: {1}", temporary.string(), ErrorText(error));
    ::unlink(temporary.c_str());
    return false;
  }
  if (keepBackup && ::access(path.c_str(), F_OK) == 0) {
    // A missing backup costs one generation of history; refusing the write would cost the new data.
    if (const int error = KeepBackup(target))
      Log::Warning("Could not keep the previous {0} as a backup: {1}", path.string(), ErrorText(error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    Log::Error("Could not replace {0}: {1}", path.string(), ErrorText(error));
    ::unlink(temporary.c_str());
    return false;
  }
  if (const int error = SyncFolder(target.folder)) {
    // The new content is in place; only its survival of a power cut is in doubt.
    Log::Warning("Could not flush the folder of {0}: {1}", path.string(), ErrorText(error));
  }
  Changed(path);
  return true;
}

bool AtomicFile::Write(const fs::path& path, std::string_view text, bool keepBackup) {
  return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), keepBackup);
}

AtomicFile::ReadResult AtomicFile::Read(const fs::path& path, std::size_t maxBytes) {
  ReadResult result;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) {
    // The status starts as Failed, so the other early returns need only give a reason.
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    result.error = ErrorText(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    result.error = ErrorText(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = "not a regular file";
    return result;
  }
  // Checked before the buffer is sized, so an oversized file never causes a large allocation;
  // exactly maxBytes is still accepted.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < result.bytes.size()) {
    const ssize_t got = ::read(file.get(), result.bytes.data() + done, result.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = ErrorText(errno);
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  result.bytes.resize(done);
  result.status = ReadStatus::Ok;
  return result;
}

void AtomicFile::OnChanged(void (*listener)(const fs::path& path)) { changeListener = listener; }

std::optional<fs::path> AtomicFile::SetAside(const fs::path& path) {
  const std::string stem = path.filename().string() + ".damaged-" + UtcStamp();
  fs::path target = path.parent_path() / stem;
  // A rename would silently replace an existing file, so a taken name gets "-2", then "-3", until
  // one is free.
  for (int attempt = 2; ::access(target.c_str(), F_OK) == 0; ++attempt)
    target = path.parent_path() / (stem + "-" + std::to_string(attempt));
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("Could not move {0} aside to {1}: {2}", path.string(), target.string(), ErrorText(errno));
    return std::nullopt;
  }
  fs::path folder = path.parent_path();
  // An empty path cannot be opened for the flush; "." names the current folder instead.
  if (folder.empty()) folder = ".";
  SyncFolder(folder);
  Changed(path);
  return target;
}

}  // namespace Engine
