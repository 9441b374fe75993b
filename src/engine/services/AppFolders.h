#pragma once

#include <filesystem>

namespace Engine {

// Where the app keeps its files: a data folder (progress, caches) and a config folder (settings).
// By default the XDG folders "$XDG_DATA_HOME/tolvu" and "$XDG_CONFIG_HOME/tolvu", falling back to
// "~/.local/share/tolvu" and "~/.config/tolvu"; the command line can point either elsewhere.
// Each folder is created when it is first asked for.
class AppFolders {
 public:
  static constexpr const char* APP_NAME = "tolvu";

  // An empty path keeps the default for that folder. Call before anything asks for a folder, or
  // from tests between cases.
  static void Configure(const std::filesystem::path& dataDir, const std::filesystem::path& configDir);
  // Back to the XDG defaults.
  static void Reset();

  static std::filesystem::path DataFolder();
  static std::filesystem::path ConfigFolder();
};

}  // namespace Engine
