#include "zv/gameprogress/GameProgress.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/services/AppFolders.h"

namespace ZV::Progress {

void GameProgress::Awake() {
  _path = Engine::AppFolders::DataFolder() / FILE_NAME;
  _file = std::make_unique<ProgressFile>(_path);
  Engine::Log::Info(_path.string());
  _file->Open();
  Load();
}

void GameProgress::LeaveOutNonFiniteNumbers() {
  // Every comparison with a NaN is false, so a best score that is not a number would never be
  // beaten; nothing the game stores is meant to be infinite either.
  const auto dropFrom = [](auto& map, const char* name) {
    std::vector<std::string> damaged;
    for (const auto& [key, value] : map)
      if (!std::isfinite(value)) damaged.push_back(key);
    for (const std::string& key : damaged) {
      Engine::Log::Warning("Progress: the {0} entry {1} is not a finite number; it was left out", name, key);
      map.Erase(key);
    }
  };
  dropFrom(data.floatValues, "floatValues");
  dropFrom(data.doubleValues, "doubleValues");
  for (const auto& [key, value] : data.objectValues) {
    const auto* scores = std::get_if<FloatArray>(&value);
    if (!scores || !*scores) continue;
    for (std::size_t i = 0; i < (*scores)->size(); ++i) {
      float& element = (**scores)[i];
      if (std::isfinite(element)) continue;
      Engine::Log::Warning("Progress: {0}[{1}] is not a finite number; it was set to 0", key, i);
      element = 0;
    }
  }
}

void GameProgress::Load() {
  assert(_file && "GameProgress::Load before the store was created in the scene");
  ProgressFile::LoadResult loaded = _file->Load();
  if (loaded.source == ProgressFile::Source::Nothing && !loaded.fileExisted)
    Engine::Log::Info("Game Data File Doesnt Exist");
  // A map the file lacks (written when the record had fewer) is simply empty here.
  data = std::move(loaded.record);
  LeaveOutNonFiniteNumbers();
  // The previous generation stays as it was until this record has been used: a record that made
  // the game fail before its first save of play must not push a good backup out.
  _file->Save(data, false);
}

void GameProgress::Save() {
  assert(_file && "GameProgress::Save before the store was created in the scene");
  _file->Save(data, true);
}

void GameProgress::Delete() {
  assert(_file && "GameProgress::Delete before the store was created in the scene");
  _file->Delete();
}

}  // namespace ZV::Progress
