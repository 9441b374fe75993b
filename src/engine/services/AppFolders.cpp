/*
 * Works out the app's data and config folders and creates them on request. A folder given to
 * Configure wins over the environment, which wins over the defaults under the home folder. The
 * path is worked out anew at each call, while a shared static state remembers the folder last
 * created.
 */
#include "engine/services/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

struct FolderState {
  fs::path dataOverride;
  fs::path configOverride;
  // The folder last created for each, so a changed environment or override is created again.
  fs::path dataCreated;
  fs::path configCreated;
};

FolderState& State() {
  static FolderState state;
  return state;
}

// Tries HOME, then the user database, then the current directory, so there is an answer even
// without a home.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::current_path();
}

// The XDG rules: the variable wins when it holds an absolute path; a relative one is ignored.
fs::path XdgFolder(const char* variable, const fs::path& fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value) {
    const fs::path folder = value;
    if (folder.is_absolute()) return folder / AppFolders::APP_NAME;
  }
  return HomeFolder() / fallbackUnderHome / AppFolders::APP_NAME;
}

fs::path Ensure(const fs::path& folder, fs::path& created) {
  // A failed creation is logged and not remembered, so the next request tries again. The path is
  // returned either way, so having it does not prove the folder exists.
  if (created != folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
      Log::Error("Could not create the folder {0}: {1}", folder.string(), error.message());
    else
      created = folder;
  }
  return folder;
}

}  // namespace

void AppFolders::Configure(const fs::path& dataDir, const fs::path& configDir) {
  FolderState& state = State();
  // Made absolute now, so a later change of working directory does not move the folder.
  state.dataOverride = dataDir.empty() ? fs::path() : fs::absolute(dataDir);
  state.configOverride = configDir.empty() ? fs::path() : fs::absolute(configDir);
  state.dataCreated.clear();
  state.configCreated.clear();
}

void AppFolders::Reset() { Configure({}, {}); }

fs::path AppFolders::DataFolder() {
  FolderState& state = State();
  const fs::path folder = state.dataOverride.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : state.dataOverride;
  return Ensure(folder, state.dataCreated);
}

fs::path AppFolders::ConfigFolder() {
  FolderState& state = State();
  const fs::path folder = state.configOverride.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : state.configOverride;
  return Ensure(folder, state.configCreated);
}

}  // namespace Engine
