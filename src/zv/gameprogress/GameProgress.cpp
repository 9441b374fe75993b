#include "zv/gameprogress/GameProgress.h"

#include <cassert>

#include "engine/Log.h"
#include "engine/services/AppFolders.h"
#include "engine/services/nrbf/ProgressFile.h"

namespace ZV::Progress {

void GameProgress::Awake() {
  _path = Engine::AppFolders::DataFolder() / FILE_NAME;
  _target.emplace(_path);
  Engine::Log::Info(_path.string());
  Load();
}

void GameProgress::Load() {
  Engine::ProgressFile::LoadResult loaded = Engine::ProgressFile::Load(_path);
  if (loaded.source == Engine::ProgressFile::Source::Nothing && !loaded.fileExisted)
    Engine::Log::Info("Game Data File Doesnt Exist");
  // A map the file lacks (written when the record had fewer) is simply empty here.
  data = std::move(loaded.record);
  _writable = loaded.writable;
  Save();
}

void GameProgress::Save() {
  if (!_writable) {
    Engine::Log::Error("Progress was not saved: {0} could not be moved aside and would be overwritten", _path.string());
    return;
  }
  assert(_target && "GameProgress::Save before the store was created in the scene");
  Engine::ProgressFile::Save(*_target, data, _buffer);
}

void GameProgress::Delete() {
  Engine::ProgressFile::Delete(_path);
  _writable = true;
}

}  // namespace ZV::Progress
