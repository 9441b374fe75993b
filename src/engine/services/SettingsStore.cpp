/*
 * Keeps typed settings in a map and moves them to and from a JSON file. The constructor loads the
 * file at once; getters and setters then touch the map alone. Save turns the whole map into text
 * and passes it to a worker, and Flush waits for that worker and reports its last result. Each
 * entry is stored with its type beside its value, so that a whole float such as 2.0 comes back as
 * a float and not as an int.
 */
#include "engine/services/SettingsStore.h"

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/internal/Runtime.h"
#include "engine/services/AppFolders.h"
#include "engine/services/AtomicFile.h"

namespace Engine {

namespace {

using nlohmann::json;

// The runtime owns this holder, so the store lives as long as the run's services. The pointer
// stays null until Main is first called, which is when the file is read.
struct MainStore : internal::RuntimeService {
  std::unique_ptr<SettingsStore> store;
};

// JSON has no NaN or infinity; they are kept as these words so every float a caller sets survives.
json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Widening to double is exact, so narrowing it again on load gives the same float: 0.1f is
  // written as 0.10000000149011612 and reads back as 0.1f.
  return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value.is_string()) {
    const auto& word = value.get_ref<const std::string&>();
    if (word == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (word == "Infinity") return std::numeric_limits<float>::infinity();
    if (word == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

// The parser holds non-negative whole numbers as unsigned and negative ones as signed, so each has
// its own range check. The unsigned test comes first because is_number_integer is true for both.
// 3000000000 is refused instead of wrapping to a negative int, and 5.0 is refused because it is a
// floating-point number.
std::optional<int> IntFromJson(const json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
      return static_cast<int>(number);
  }
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : _path(std::move(file)) { Load(); }

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::Main() {
  auto& instance = internal::Runtime::Get().Service<MainStore>().store;
  if (!instance) instance = std::make_unique<SettingsStore>(AppFolders::ConfigFolder() / FILE_NAME);
  return *instance;
}

// A key that is there with another type answers the default, although HasKey says true for it.
// After SetFloat("volume", 1) a GetInt("volume", 7) gives 7, since a setter replaces the type
// along with the value.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto entry = _values.find(key);
  if (entry == _values.end()) return defaultValue;
  const int* value = std::get_if<int>(&entry->second);
  return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto entry = _values.find(key);
  if (entry == _values.end()) return defaultValue;
  const float* value = std::get_if<float>(&entry->second);
  return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, const std::string& defaultValue) const {
  const auto entry = _values.find(key);
  if (entry == _values.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&entry->second);
  return value ? *value : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) { _values.insert_or_assign(std::string(key), value); }

void SettingsStore::SetFloat(std::string_view key, float value) { _values.insert_or_assign(std::string(key), value); }

void SettingsStore::SetString(std::string_view key, std::string value) {
  _values.insert_or_assign(std::string(key), std::move(value));
}

bool SettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// Looks the entry up first, so an absent key is no error and no temporary string is built from the
// view.
void SettingsStore::DeleteKey(std::string_view key) {
  if (const auto entry = _values.find(key); entry != _values.end()) _values.erase(entry);
}

void SettingsStore::DeleteAll() { _values.clear(); }

bool SettingsStore::Save() {
  // Load clears this flag when a damaged file could not be moved aside. Writing now would destroy
  // the only copy of it, so saving is refused for the life of this store.
  if (!_writable) {
    Log::Error("Settings were not saved: {0} could not be moved aside and would be overwritten", _path.string());
    return false;
  }
  // Starts as an object so that an empty store is written as {} and not as null, which Load would
  // treat as a damaged file.
  json document = json::object();
  for (const auto& [key, value] : _values) {
    if (const int* number = std::get_if<int>(&value))
      document[key] = {{"type", "int"}, {"value", *number}};
    else if (const float* real = std::get_if<float>(&value))
      document[key] = {{"type", "float"}, {"value", FloatToJson(*real)}};
    else
      document[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
  }
  const std::string text = document.dump(2) + "\n";
  _buffer.assign(text.begin(), text.end());
  // The worker is made at the first save, so a store that is only read has none. Its callback is
  // set before the first Write, so no result can arrive without being noted.
  if (!_worker) {
    _worker = std::make_unique<AtomicFileWorker>(AtomicFile::Target(_path));
    _worker->onWritten = [this](std::uint64_t, bool ok) { _lastWriteOk = ok; };
  }
  _worker->Write(_buffer, false);
  // True means the text was handed over, not that it is on disk; Flush tells that.
  return true;
}

bool SettingsStore::Flush() {
  if (!_worker) return true;
  // The wait must come before the result is read, or the answer would be that of an earlier write.
  _worker->Flush();
  return _lastWriteOk;
}

// Puts one entry into the map, or returns false and leaves the map as it was. The shape is checked
// from left to right before at() is used, because at() throws on a missing key.
bool SettingsStore::ReadEntry(const std::string& key, const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry.at("type").is_string())
    return false;
  const auto& type = entry.at("type").get_ref<const std::string&>();
  const json& value = entry.at("value");
  if (type == "int") {
    const auto number = IntFromJson(value);
    if (number) _values.insert_or_assign(key, *number);
    return number.has_value();
  }
  if (type == "float") {
    const auto number = FloatFromJson(value);
    if (number) _values.insert_or_assign(key, *number);
    return number.has_value();
  }
  if (type == "string" && value.is_string()) {
    _values.insert_or_assign(key, value.get<std::string>());
    return true;
  }
  return false;
}

void SettingsStore::Load() {
  const AtomicFile::ReadResult file = AtomicFile::Read(_path, MAX_FILE_BYTES);
  // A missing file is the normal first start: nothing is set aside and saving stays allowed.
  if (file.status == AtomicFile::ReadStatus::Missing) return;

  std::string problem = file.error;
  if (file.status == AtomicFile::ReadStatus::Ok) {
    // With exceptions turned off, broken JSON gives a discarded value, which is handled like a
    // document of the wrong kind.
    const json document = json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
      problem = "not a JSON object";
    } else {
      // One bad entry costs that entry alone, as in the progress file: the sound switch, the
      // language and the device id do not start over for it.
      for (const auto& [key, entry] : document.items())
        if (!ReadEntry(key, entry))
          Log::Warning("Settings file {0}: the entry \"{1}\" is not a typed value; it was left out", _path.string(),
                       key);
      return;
    }
  }

  // Nothing of a damaged file is kept in memory, so a later Save cannot mix it with new entries.
  _values.clear();
  if (const auto keptAs = AtomicFile::SetAside(_path)) {
    Log::Error("Settings file {0} could not be read ({1}); it was kept as {2} and the settings start empty",
               _path.string(), problem, keptAs->string());
  } else {
    _writable = false;
    Log::Error(
        "Settings file {0} could not be read ({1}) nor moved aside; the settings start empty and will not be saved",
        _path.string(), problem);
  }
}

}  // namespace Engine
