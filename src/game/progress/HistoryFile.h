#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/services/AtomicFile.h"
#include "engine/services/AtomicFileWorker.h"
#include "game/progress/PlayHistory.h"

// The history of play on disk, "history.log" beside the progress file, with its previous
// generation "<name>.bak". It is replaced whole, atomically, by a writer thread: the game thread
// hands over the run that changed and the thread folds, writes out and saves the history. A file
// that cannot be read is moved aside under a time-stamped name, as the progress file is, and the
// previous generation is tried; play goes on with whatever could be read.
class HistoryFile {
 public:
  explicit HistoryFile(std::filesystem::path path);
  // Writes what is still waiting before it returns.
  ~HistoryFile();
  HistoryFile(const HistoryFile&) = delete;
  HistoryFile& operator=(const HistoryFile&) = delete;

  // Reads the file or its previous generation. With `owner` (this instance holds the data folder)
  // it first removes what interrupted writes left and moves damaged files aside; without it, it
  // reads and never writes.
  PlayHistory Load(bool owner);
  // Hands the run over to the writer thread; nothing is written when the file is not this
  // instance's or a damaged one could not be moved aside.
  void Save(const PlayHistory::Run& run);
  void Flush();

  bool writable() const { return _owner && !_damagedInPlace; }
  const std::filesystem::path& path() const { return _target.path; }
  // Called on the writer thread after each write; set before the first save, for tests.
  std::function<void(std::uint64_t number, bool ok)> onWritten;

  // Reads a file without changing anything on disk: for tools and tests. Null when neither the
  // file nor its previous generation holds a history; `error` then says why.
  static std::optional<PlayHistory> Read(const std::filesystem::path& path, std::string* error = nullptr);

 private:
  bool Produce(std::vector<std::uint8_t>& bytes);

  const Engine::AtomicFile::Target _target;
  bool _owner = false;
  bool _damagedInPlace = false;
  std::mutex _mutex;  // guards _pending between the game thread and the writer
  std::vector<PlayHistory::Run> _pending;
  std::vector<PlayHistory::Run> _taken;  // the writer's, kept so that its memory is reused
  PlayHistory _written;                  // the writer's copy of the history
  std::string _text;                     // the writer's
  std::unique_ptr<Engine::AtomicFileWorker> _worker;
};
