#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/services/AtomicFile.h"
#include "engine/services/AtomicFileWorker.h"
#include "engine/services/FileLock.h"
#include "zv/gameprogress/ProgressRecord.h"

namespace ZV::Progress {

// The progress file on disk, its previous generation "<name>.bak" and the lock "<name>.lock"
// beside them. One instance of the game at a time writes a data folder: the holder of the lock.
// Saving never leaves a torn file behind and never waits for the disk: the record is serialized
// at once and written by a thread of its own. Loading never loses progress it cannot read: a file
// that is there but holds no record is moved aside under a time-stamped name (an error line names
// it) before the previous generation is tried.
class ProgressFile {
 public:
  // A real progress file is a few kilobytes; a far larger one is treated as damaged, not read.
  static constexpr std::size_t MAX_FILE_BYTES = 4 << 20;

  enum class Source {
    Main,     // the file itself
    Backup,   // its previous generation, the file being missing or damaged
    Nothing,  // neither holds a record: the record is empty
  };

  struct LoadResult {
    ProgressRecord record;
    Source source = Source::Nothing;
    bool fileExisted = false;  // the file itself was there, readable or not
  };

  explicit ProgressFile(std::filesystem::path path);
  // Writes what is still waiting before it returns, then lets the lock go.
  ~ProgressFile();
  ProgressFile(const ProgressFile&) = delete;
  ProgressFile& operator=(const ProgressFile&) = delete;

  // Takes the lock. When another instance holds it, says so in one warning line and answers
  // false: this one then reads the files but never writes, moves or deletes them. When no lock can
  // be had at all (the lock's name taken by a folder, a link or a FIFO, a folder that cannot be
  // written), it says why and plays the same way: nothing tells it that no other instance saves.
  bool Open();
  // Reads the file, or its previous generation when the file is missing or damaged. The holder
  // of the lock first removes what interrupted saves left, and moves damaged files aside.
  LoadResult Load();
  // Serializes the record now and hands it to the writer thread; a save still waiting there is
  // replaced. With keepBackup the file it replaces becomes the previous generation. False (and
  // logged) when nothing will be written: the file is another instance's, a damaged file could
  // not be moved aside, or the record holds a string the format cannot carry.
  bool Save(const ProgressRecord& record, bool keepBackup);
  // Waits until every save handed over is on disk or has failed.
  void Flush();
  // The number of the latest save handed to the writer (0 before the first), and whether it and
  // every save before it are on disk or have failed, without waiting.
  std::uint64_t lastSave() const { return _worker ? _worker->handedOver() : 0; }
  bool IsDone(std::uint64_t save) const { return !_worker || _worker->IsDone(save); }
  // Removes the file and its backup, so that deleted progress does not come back from the backup.
  void Delete();

  // False when saves are refused: the file is another instance's, or a damaged file could not
  // be moved aside and would be overwritten.
  bool writable() const { return !_lockedOut && !_damagedInPlace; }
  bool lockedOut() const { return _lockedOut; }
  const std::filesystem::path& path() const { return _target.path; }
  // Called on the writer thread after each write, as AtomicFileWorker::onWritten; set before
  // the first save, for tests that watch the writes.
  std::function<void(std::uint64_t number, bool ok)> onWritten;

  // Reads a file without changing anything on disk (nothing is moved aside): for tools and tests.
  static LoadResult Read(const std::filesystem::path& path);
  static std::filesystem::path LockPath(const std::filesystem::path& path);

 private:
  enum class Attempt { Loaded, Missing, Damaged };
  static Attempt TryLoad(const std::filesystem::path& path, LoadResult& result, bool setAside, bool& damagedInPlace);
  static LoadResult LoadGenerations(const std::filesystem::path& path, bool setAside, bool& damagedInPlace);

  const Engine::AtomicFile::Target _target;
  Engine::FileLock _lock;
  bool _lockedOut = false;
  bool _damagedInPlace = false;
  std::vector<std::uint8_t> _buffer;  // the serialized stream, kept from one save to the next
  std::unique_ptr<Engine::AtomicFileWorker> _worker;
};

}  // namespace ZV::Progress
