#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

// Where the running Application keeps its files: a data folder (progress, caches) and a config
// folder (settings). By default the XDG folders "$XDG_DATA_HOME/<app name>" and
// "$XDG_CONFIG_HOME/<app name>", falling back to "~/.local/share/<app name>" and
// "~/.config/<app name>"; its configuration can point either elsewhere. Each folder is created when
// it is first asked for.
class AppFolders {
 public:
  static std::filesystem::path DataFolder();
  static std::filesystem::path ConfigFolder();

  // The default data folder of an app of this name, neither created nor depending on a run.
  static std::filesystem::path DefaultDataFolder(std::string_view appName);
};

}  // namespace Engine
