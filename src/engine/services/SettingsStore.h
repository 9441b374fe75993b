#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/AtomicFileWorker.h"

namespace Engine {

// The platform's key/value settings store, as a game engine's player prefs: integers, floats and
// strings under string keys in one key space, kept in memory and written to one JSON file only when
// Save is called, by a thread of its own so the caller never waits for the disk. A read through the wrong type answers
// the default, as the engines' stores do. An entry that is not a typed value is left out with a warning and the others
// are kept; the next Save writes them without it. A file that is not a JSON object, or cannot be read, is moved aside
// under a time-stamped name (an error line names it) and the store starts empty, keeping nothing
// of it. Neither fails the program.
class SettingsStore {
 public:
  static constexpr const char* FILE_NAME = "settings.json";
  // Far above anything the game stores; a larger file is treated as damaged instead of read.
  static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

  // Opens the store kept in the file, reading it at once.
  explicit SettingsStore(std::filesystem::path file);
  // Writes what is still waiting before it returns.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The running Application's store, opened at its first use in that run from "settings.json" in
  // the config folder AppFolders names then; it is closed, unsaved, with the Application.
  static SettingsStore& Main();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Hands every entry to the writer thread, which replaces the file atomically and logs a write
  // that fails; when saves come faster than the disk, only the newest is written. False (and
  // logged) when a damaged file could not be moved aside and would be overwritten.
  bool Save();
  // Waits until every save handed over so far is on disk or has failed; true when the last one
  // was written.
  bool Flush();

  const std::filesystem::path& path() const { return _path; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  bool ReadEntry(const std::string& key, const nlohmann::json& entry);

  std::filesystem::path _path;
  std::map<std::string, Value, std::less<>> _values;
  bool _writable = true;
  std::vector<std::uint8_t> _buffer;
  std::unique_ptr<AtomicFileWorker> _worker;
  std::atomic<bool> _lastWriteOk{true};
};

}  // namespace Engine
