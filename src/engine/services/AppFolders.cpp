#include "engine/services/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

struct FolderState : internal::RuntimeService {
  // The folder last created for each, so a changed environment is created again.
  fs::path dataCreated;
  fs::path configCreated;
  bool unnamedTold = false;
};

// Tries HOME, then the user database, then the current directory, so there is an answer even
// without a home.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::current_path();
}

// The XDG rules: the variable wins when it holds an absolute path; a relative one is ignored.
fs::path XdgFolder(const char* variable, const fs::path& fallbackUnderHome, std::string_view appName) {
  if (const char* value = std::getenv(variable); value && *value) {
    const fs::path folder = value;
    if (folder.is_absolute()) return folder / appName;
  }
  return HomeFolder() / fallbackUnderHome / appName;
}

// Either folder of the running Application: the configured one, else the XDG one of its name.
fs::path Folder(const fs::path& configured, const char* variable, const fs::path& fallbackUnderHome) {
  const ApplicationConfig& config = internal::Runtime::Get().config;
  if (!configured.empty()) return configured;
  if (config.appName.empty()) {
    // Never the XDG folder itself, shared by every app: a test or a tool without a name gets one.
    // Said once a run; every file of the run asks again.
    bool& told = internal::Runtime::Get().Service<FolderState>().unnamedTold;
    if (!std::exchange(told, true))
      Log::Error("The application has no name; its files go to {0}", (fs::current_path() / "unnamed-app").string());
    return fs::current_path() / "unnamed-app";
  }
  return XdgFolder(variable, fallbackUnderHome, config.appName);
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

fs::path AppFolders::DataFolder() {
  const fs::path folder = Folder(internal::Runtime::Get().config.dataDir, "XDG_DATA_HOME", ".local/share");
  return Ensure(folder, internal::Runtime::Get().Service<FolderState>().dataCreated);
}

fs::path AppFolders::ConfigFolder() {
  const fs::path folder = Folder(internal::Runtime::Get().config.configDir, "XDG_CONFIG_HOME", ".config");
  return Ensure(folder, internal::Runtime::Get().Service<FolderState>().configCreated);
}

fs::path AppFolders::DefaultDataFolder(std::string_view appName) {
  return XdgFolder("XDG_DATA_HOME", ".local/share", appName);
}

}  // namespace Engine
