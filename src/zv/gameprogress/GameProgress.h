#pragma once

#include "engine/services/AtomicFile.h"
#include "engine/services/nrbf/ProgressRecord.h"
#include "zv/singleton/Singleton.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ZV::Progress {

// Which map of the record holds values of type T, and the names its errors use.
template <class T>
struct GameProgressSlot;

// Every value that must survive a restart, as typed key/value pairs in memory, written all at once
// to "gamedata.dat" in the app's data folder when a client calls Save. Clients cache each value in
// a field of their own and go through GetValueInitIfRequired and SetAndUpdateValue, which keep the
// field and the store in step. The arrays of the object map are handed out by handle: a client
// that changes one changes the stored value.
class GameProgress : public ZV::Singleton::Singleton<GameProgress> {
 public:
  using Data = Engine::ProgressRecord;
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
      throw Error("Game Progress " + std::string(Slot::MAP_NAME) + " does not contain a value for the key **" + key + "**");
    if constexpr (Slot::IN_OBJECT_MAP) {
      const T* typed = std::get_if<T>(stored);
      if (!typed)
        throw Error("Game Progress " + std::string(Slot::MAP_NAME) + " holds no " + Slot::TYPE_NAME + " for the key **" +
                    key + "**");
      return *typed;
    } else {
      return *stored;
    }
  }

  template <class T>
  void SetValue(const std::string& key, T val) {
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
  // default is stored (in memory) and taken, and written into the field.
  template <class T>
  T GetValueInitIfRequired(T& parameter, const std::string& key, const T& defaultValue, const T& resetValue) {
    if (!Same(parameter, resetValue)) return parameter;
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
  // the previous generation is tried. Then saves, so the file exists from the first start on.
  void Load();
  // Writes the whole record atomically, keeping the file it replaces as the previous generation.
  void Save();
  // Deletes the file and its previous generation; the record in memory stays.
  void Delete();

  const std::filesystem::path& path() const { return _path; }

 protected:
  // Runs when the store is created: names its file in the log and loads it.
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

  std::filesystem::path _path;
  // The names the atomic replace writes under, worked out once: a save after every level
  // allocates nothing.
  std::optional<Engine::AtomicFile::Target> _target;
  std::vector<std::uint8_t> _buffer;  // the serialized stream, kept from one save to the next
  bool _writable = true;              // false while a damaged file could not be moved aside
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
