/*
 * Loads the play history from the current file or its backup, and afterwards keeps it up to date
 * through a background writer. Load has to come before the first Save: it decides whether writing
 * is allowed and gives the writer its starting copy. From then on the game thread only queues
 * changed runs under the mutex, and Produce merges them into the writer's own copy and turns that
 * into bytes.
 */
#include "game/progress/HistoryFile.h"

#include <string>

#include "engine/Log.h"

namespace fs = std::filesystem;
using Engine::AtomicFile;
namespace Log = Engine::Log;

namespace {

enum class Attempt { Loaded, Missing, Damaged };

// Replaces the history only when the whole file was read and parsed; otherwise the caller's object
// stays as it was and the problem says why a damaged file was refused.
Attempt TryLoad(const fs::path& path, PlayHistory& history, std::string& problem) {
  const AtomicFile::ReadResult file = AtomicFile::Read(path, PlayHistory::MAX_FILE_BYTES);
  if (file.status == AtomicFile::ReadStatus::Missing) return Attempt::Missing;
  problem = file.error;
  if (file.status == AtomicFile::ReadStatus::Ok) {
    PlayHistory::ReadResult read =
        PlayHistory::Read({reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()});
    if (read.history) {
      history = std::move(*read.history);
      return Attempt::Loaded;
    }
    problem = read.error + " on line " + std::to_string(read.line);
  }
  return Attempt::Damaged;
}

}  // namespace

HistoryFile::HistoryFile(fs::path path) : _target(std::move(path)) {}

// The worker is the last member declared and so the first destroyed, while the queue, history and
// text buffer that Produce uses still exist.
HistoryFile::~HistoryFile() = default;

PlayHistory HistoryFile::Load(bool owner) {
  _owner = owner;
  _damagedInPlace = false;
  if (owner) AtomicFile::RemoveLeftovers(path());
  PlayHistory history;
  for (const fs::path& file : {path(), AtomicFile::BackupPath(path())}) {
    std::string problem;
    const Attempt attempt = TryLoad(file, history, problem);
    if (attempt == Attempt::Loaded) {
      if (file != path()) Log::Warning("History was loaded from the previous generation {0}", file.string());
      break;
    }
    // A missing file is no error: on a first start both are missing and the history begins empty.
    if (attempt == Attempt::Missing) continue;
    if (!owner) {
      Log::Error("History file {0} could not be read ({1})", file.string(), problem);
    } else if (const auto keptAs = AtomicFile::SetAside(file)) {
      Log::Error("History file {0} could not be read ({1}); it was kept as {2}", file.string(), problem,
                 keptAs->string());
    } else {
      // This makes writable() false, so Save does nothing even if the backup loads next, and the
      // damaged file is not overwritten.
      _damagedInPlace = true;
      Log::Error("History file {0} could not be read ({1}) nor moved aside; the history will not be saved",
                 file.string(), problem);
    }
  }
  _written = history;
  return history;
}

std::optional<PlayHistory> HistoryFile::Read(const fs::path& path, std::string* error) {
  std::string problems;
  for (const fs::path& file : {path, AtomicFile::BackupPath(path)}) {
    PlayHistory history;
    std::string problem;
    switch (TryLoad(file, history, problem)) {
      case Attempt::Loaded: return history;
      case Attempt::Missing: problem = "it is missing"; break;
      case Attempt::Damaged: break;
    }
    problems += (problems.empty() ? "" : "; ") + file.string() + ": " + problem;
  }
  if (error) *error = problems;
  return std::nullopt;
}

// A run still waiting is replaced by its newer state, so three levels ended during one slow write
// leave a single entry in the queue.
void HistoryFile::Save(const PlayHistory::Run& run) {
  if (!writable()) return;
  {
    std::lock_guard lock(_mutex);
    bool replaced = false;
    for (PlayHistory::Run& waiting : _pending) {
      if (waiting.id == run.id) {
        waiting = run;
        replaced = true;
      }
    }
    if (!replaced) _pending.push_back(run);
  }
  if (!_worker) {
    _worker = std::make_unique<Engine::AtomicFileWorker>(_target);
    // The callback is copied when the worker is created, so setting onWritten after the first save
    // has no effect.
    _worker->onWritten = onWritten;
    _worker->produce = [this](std::vector<std::uint8_t>& bytes) { return Produce(bytes); };
  }
  _worker->WriteProduced(true);
}

bool HistoryFile::Produce(std::vector<std::uint8_t>& bytes) {
  {
    std::lock_guard lock(_mutex);
    // Swapping keeps the lock short: the merging and formatting below run without it. The queue
    // gets back the emptied vector with its memory.
    _taken.swap(_pending);
  }
  if (_taken.empty()) return false;
  for (const PlayHistory::Run& run : _taken) _written.Put(run);
  _taken.clear();
  _written.Fold();
  _text = _written.Write();
  bytes.assign(_text.begin(), _text.end());
  return true;
}

void HistoryFile::Flush() {
  if (_worker) _worker->Flush();
}
