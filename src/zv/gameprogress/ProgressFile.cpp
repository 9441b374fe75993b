/*
 * Keeps one progress record on disk as a main file and a backup, with a lock deciding whether this
 * instance may change either. Open settles _lockedOut, which Load, Save and Delete then obey, so
 * it has to run before them. Load tries the main file and then the backup and decodes the bytes
 * through ProgressStream; Save encodes into _buffer and hands the bytes to a worker made at the
 * first save. _damagedInPlace carries a failed move from Load to the later saves, which it stops.
 */
#include "zv/gameprogress/ProgressFile.h"

#include <string>
#include <system_error>

#include "engine/Log.h"
#include "zv/gameprogress/ProgressStream.h"

namespace ZV::Progress {

namespace fs = std::filesystem;
using Engine::AtomicFile;
namespace Log = Engine::Log;

ProgressFile::ProgressFile(fs::path path) : _target(std::move(path)) {}

ProgressFile::~ProgressFile() = default;

fs::path ProgressFile::LockPath(const fs::path& path) {
  fs::path lock = path;
  // The suffix is appended to the name itself, where the / operator would start a new path
  // component: gamedata.dat becomes gamedata.dat.lock.
  lock += ".lock";
  return lock;
}

bool ProgressFile::Open() {
  std::string error;
  switch (_lock.TryLock(LockPath(path()), error)) {
    case Engine::FileLock::Status::Held: _lockedOut = false; return true;
    case Engine::FileLock::Status::HeldElsewhere:
      _lockedOut = true;
      Log::Warning("Progress in {0} is in use by another instance of the game; this one plays without saving",
                   _target.folder.string());
      return false;
    case Engine::FileLock::Status::Failed: break;
  }
  // A lock that cannot be taken is not one that is free: another instance may be saving, and two
  // writers of one file lower each other's bests. This one plays as a second instance does.
  Log::Warning("Progress: could not lock {0} ({1}); this instance plays without saving", LockPath(path()).string(),
               error);
  _lockedOut = true;
  return false;
}

// Reads and decodes one generation. result.record changes only on Loaded, so a failed try at the
// main file leaves an empty record for the backup's try.
ProgressFile::Attempt ProgressFile::TryLoad(const fs::path& path, LoadResult& result, bool setAside,
                                            bool& damagedInPlace) {
  const AtomicFile::ReadResult file = AtomicFile::Read(path, MAX_FILE_BYTES);
  if (file.status == AtomicFile::ReadStatus::Missing) return Attempt::Missing;
  std::string problem = file.error;
  if (file.status == AtomicFile::ReadStatus::Ok) {
    ProgressStream::ReadResult read = ProgressStream::Read(file.bytes);
    if (read.record) {
      for (const std::string& skipped : read.skipped)
        Log::Warning("Progress file {0}: {1}; it was left out", path.string(), skipped);
      result.record = std::move(*read.record);
      return Attempt::Loaded;
    }
    problem = read.error + " at byte " + std::to_string(read.offset);
  }
  if (!setAside) {
    Log::Error("Progress file {0} could not be read ({1})", path.string(), problem);
  } else if (const auto keptAs = AtomicFile::SetAside(path)) {
    Log::Error("Progress file {0} could not be read ({1}); it was kept as {2}", path.string(), problem,
               keptAs->string());
  } else {
    // The flag is raised here and not lowered by a later success, so a main file stuck in place
    // blocks saves even when the backup then loads.
    damagedInPlace = true;
    Log::Error("Progress file {0} could not be read ({1}) nor moved aside; progress will not be saved", path.string(),
               problem);
  }
  return Attempt::Damaged;
}

ProgressFile::LoadResult ProgressFile::LoadGenerations(const fs::path& path, bool setAside, bool& damagedInPlace) {
  LoadResult result;
  const Attempt main = TryLoad(path, result, setAside, damagedInPlace);
  // This speaks of the main file only: a missing file with a good backup gives Source::Backup and
  // fileExisted false.
  result.fileExisted = main != Attempt::Missing;
  if (main == Attempt::Loaded) {
    result.source = Source::Main;
    return result;
  }
  const fs::path backup = AtomicFile::BackupPath(path);
  if (TryLoad(backup, result, setAside, damagedInPlace) == Attempt::Loaded) {
    result.source = Source::Backup;
    Log::Warning("Progress was loaded from the previous generation {0}", backup.string());
  }
  return result;
}

ProgressFile::LoadResult ProgressFile::Load() {
  // Temporary files are written by the lock's holder alone, so any there now are leftovers.
  if (_lock.held()) AtomicFile::RemoveLeftovers(path());
  _damagedInPlace = false;
  // Without the lock nothing is renamed, so damage is only logged and _lockedOut alone stops the
  // saves.
  return LoadGenerations(path(), !_lockedOut, _damagedInPlace);
}

ProgressFile::LoadResult ProgressFile::Read(const fs::path& path) {
  bool damagedInPlace = false;
  return LoadGenerations(path, false, damagedInPlace);
}

bool ProgressFile::Save(const ProgressRecord& record, bool keepBackup) {
  if (_lockedOut) return false;
  if (_damagedInPlace) {
    Log::Error("Progress was not saved: {0} could not be moved aside and would be overwritten", path().string());
    return false;
  }
  std::string error;
  // The record is encoded on the calling thread, so the caller may change it once this returns. A
  // record that fails here never reaches the worker.
  if (!ProgressStream::Write(record, _buffer, &error)) {
    Log::Error("Progress was not saved to {0}: {1}", path().string(), error);
    return false;
  }
  if (!_worker) {
    _worker = std::make_unique<Engine::AtomicFileWorker>(_target);
    // The callback is taken over once, before the first Write, because the worker calls it from
    // its own thread.
    _worker->onWritten = onWritten;
  }
  _worker->Write(_buffer, keepBackup);
  // True means handed over, not written; a disk error after this shows only through onWritten.
  return true;
}

void ProgressFile::Flush() {
  if (_worker) _worker->Flush();
}

void ProgressFile::Delete() {
  if (_lockedOut) {
    Log::Error("Progress in {0} was not deleted: it is in use by another instance of the game", path().string());
    return;
  }
  // A save still on its way would bring the file back.
  Flush();
  for (const fs::path& file : {path(), AtomicFile::BackupPath(path())}) {
    // With an error_code a failure does not throw, so the backup is still tried, and a file that
    // is already absent counts as no error.
    std::error_code error;
    fs::remove(file, error);
    if (error) Log::Error("Could not delete {0}: {1}", file.string(), error.message());
  }
  _damagedInPlace = false;
}

}  // namespace ZV::Progress
