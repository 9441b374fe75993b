#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/Log.h"
#include "engine/services/nrbf/NrbfFormat.h"
#include "zv/gameprogress/ProgressFile.h"
#include "zv/gameprogress/ProgressRecord.h"
#include "zv/singleton/Singleton.h"

namespace ZV::Progress {

// Which map of the record holds values of type T, and the names its errors use.
template <class T>
struct GameProgressSlot;

// Every value that must survive a restart, as typed key/value pairs in memory, written all at once
// to "gamedata.dat" in the app's data folder when a client calls Save. Clients cache each value in
// a field of their own and go through GetValueInitIfRequired and SetAndUpdateValue, which keep the
// field and the store in step. The arrays of the object map are handed out by handle: a client
// that changes one changes the stored value. Only the holder of the folder's lock writes the file;
// another instance of the game on the same folder plays with what it loaded and saves nothing.
class GameProgress : public ZV::Singleton::Singleton<GameProgress> {
 public:
  using Data = ProgressRecord;
  using IntArray = Data::IntArray;
  using FloatArray = Data::FloatArray;

  // Raised only for direct reads of absent keys, reads of another type and deletes of absent keys:
  // mistakes of the calling code, which the system's clients never make.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* FILE_NAME = "gamedata.dat";

  // The reset markers: a cached field holding its type's marker is loaded from the store at its
  // next read. A string has no null here, so the empty string stands for none; arrays use the
  // empty handle.
  static constexpr bool RESET_BOOL = false;
  static constexpr int RESET_INT = -1;
  static constexpr float RESET_FLOAT = -1.0f;
  static constexpr double RESET_DOUBLE = -1.0;
  static inline const std::string RESET_STRING{};

  Data data;

  template <class T>
  T GetValue(const std::string& key) const {
    using Slot = GameProgressSlot<T>;
    const auto* stored = Slot::Map(data).Find(key);
    if (!stored)
      throw Error("Game Progress " + std::string(Slot::MAP_NAME) + " does not contain a value for the key **" + key +
                  "**");
    if constexpr (Slot::IN_OBJECT_MAP) {
      const T* typed = std::get_if<T>(stored);
      if (!typed)
        throw Error("Game Progress " + std::string(Slot::MAP_NAME) + " holds no " + Slot::TYPE_NAME +
                    " for the key **" + key + "**");
      return *typed;
    } else {
      return *stored;
    }
  }

  // A key or a string that is not UTF-8 text is refused with an error line: the file could not
  // carry it, and one such string would keep every later save from being written.
  template <class T>
  void SetValue(const std::string& key, T val) {
    if (!Engine::Nrbf::IsValidUtf8(key)) {
      Engine::Log::Error("Progress: a key that is not UTF-8 text was not stored");
      return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      if (!Engine::Nrbf::IsValidUtf8(val)) {
        Engine::Log::Error("Progress: the string for the key {0} is not UTF-8 text; it was not stored", key);
        return;
      }
    }
    GameProgressSlot<T>::Map(data).Set(key, std::move(val));
  }

  template <class T>
  bool HasValue(const std::string& key) const {
    return GameProgressSlot<T>::Map(data).Contains(key);
  }

  template <class T>
  void DeleteValue(const std::string& key) {
    if (!GameProgressSlot<T>::Map(data).Erase(key))
      throw Error("[" + std::string(GameProgressSlot<T>::TYPE_NAME) + "] Value does not exist for key [" + key + "]");
  }

  // The lazy load behind every cached field: a field that holds something other than the reset
  // marker is the answer and the store is not touched; otherwise the stored value is taken, or the
  // default is stored (in memory) and taken, and written into the field. An array of the other
  // element type under the key (a damaged or hand-edited file) is replaced by the default, with a
  // warning.
  template <class T>
  T GetValueInitIfRequired(T& parameter, const std::string& key, const T& defaultValue, const T& resetValue) {
    if (!Same(parameter, resetValue)) return parameter;
    if constexpr (GameProgressSlot<T>::IN_OBJECT_MAP) {
      const auto* stored = GameProgressSlot<T>::Map(data).Find(key);
      if (stored && !std::holds_alternative<T>(*stored)) {
        Engine::Log::Warning("Progress: {0} holds an array of another type than {1}; starting it afresh", key,
                             GameProgressSlot<T>::TYPE_NAME);
        SetValue<T>(key, defaultValue);
      }
    }
    if (HasValue<T>(key)) {
      parameter = GetValue<T>(key);
    } else {
      SetValue<T>(key, defaultValue);
      parameter = defaultValue;
    }
    return parameter;
  }

  template <class T>
  void SetAndUpdateValue(T& parameter, const std::string& key, T newValue) {
    parameter = newValue;
    SetValue<T>(key, std::move(newValue));
  }

  // Reads the file; a missing one gives an empty record, a damaged one is moved aside first and
  // the previous generation is tried. Numbers that are not finite are damaged entries and are
  // left out, with a warning. Then saves, so the file exists from the first start on; that save
  // leaves the previous generation as it was, since the record just read has not been used yet.
  void Load();
  // Writes the whole record atomically on the writer thread, keeping the file it replaces as the
  // previous generation; the frame that saves does not wait for the disk.
  void Save();
  // Deletes the file and its previous generation; the record in memory stays.
  void Delete();

  const std::filesystem::path& path() const { return _path; }
  // The file, its lock and its writer; null before the store was created in a scene.
  ProgressFile* file() { return _file.get(); }

 protected:
  // Runs when the store is created: names its file in the log, takes the folder's lock and loads
  // the file.
  void Awake() override;

 private:
  // Equality as the managed runtime's Equals: strings by content, arrays by identity, and a NaN
  // float equal to itself.
  template <class T>
  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
      return a == b || (std::isnan(a) && std::isnan(b));
    else
      return a == b;
  }

  void LeaveOutNonFiniteNumbers();

  std::filesystem::path _path;
  // Its names are worked out and its buffers grown once: a save after every level allocates
  // nothing. Destroyed with the store, after the last save has reached the disk.
  std::unique_ptr<ProgressFile> _file;
};

template <>
struct GameProgressSlot<bool> {
  static constexpr const char* MAP_NAME = "[BOOL VALUES]";
  static constexpr const char* TYPE_NAME = "System.Boolean";
  static constexpr bool IN_OBJECT_MAP = false;
  static auto& Map(GameProgress::Data& data) { return data.boolValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.boolValues; }
};

template <>
struct GameProgressSlot<int> {
  static constexpr const char* MAP_NAME = "[INT VALUES]";
  static constexpr const char* TYPE_NAME = "System.Int32";
  static constexpr bool IN_OBJECT_MAP = false;
  static auto& Map(GameProgress::Data& data) { return data.intValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.intValues; }
};

template <>
struct GameProgressSlot<float> {
  static constexpr const char* MAP_NAME = "[FLOAT VALUES]";
  static constexpr const char* TYPE_NAME = "System.Single";
  static constexpr bool IN_OBJECT_MAP = false;
  static auto& Map(GameProgress::Data& data) { return data.floatValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.floatValues; }
};

template <>
struct GameProgressSlot<double> {
  static constexpr const char* MAP_NAME = "[DOUBLE VALUES]";
  static constexpr const char* TYPE_NAME = "System.Double";
  static constexpr bool IN_OBJECT_MAP = false;
  static auto& Map(GameProgress::Data& data) { return data.doubleValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.doubleValues; }
};

template <>
struct GameProgressSlot<std::string> {
  static constexpr const char* MAP_NAME = "[STRING VALUES]";
  static constexpr const char* TYPE_NAME = "System.String";
  static constexpr bool IN_OBJECT_MAP = false;
  static auto& Map(GameProgress::Data& data) { return data.stringValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.stringValues; }
};

template <>
struct GameProgressSlot<GameProgress::IntArray> {
  static constexpr const char* MAP_NAME = "[OBJECT VALUES]";
  static constexpr const char* TYPE_NAME = "System.Int32[]";
  static constexpr bool IN_OBJECT_MAP = true;
  static auto& Map(GameProgress::Data& data) { return data.objectValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.objectValues; }
};

template <>
struct GameProgressSlot<GameProgress::FloatArray> {
  static constexpr const char* MAP_NAME = "[OBJECT VALUES]";
  static constexpr const char* TYPE_NAME = "System.Single[]";
  static constexpr bool IN_OBJECT_MAP = true;
  static auto& Map(GameProgress::Data& data) { return data.objectValues; }
  static const auto& Map(const GameProgress::Data& data) { return data.objectValues; }
};

}  // namespace ZV::Progress
