/*
 * Checks which data and config folders a run gets from its app name, the HOME and XDG environment
 * variables and the folders given in its config. Each test points HOME at a temporary folder
 * through an Environment, then starts an Application and asks AppFolders for the result. The
 * variables have to be set before the Application starts, and since locals are destroyed in
 * reverse order, the run ends before the old values return. The environment and the working folder
 * belong to the whole process, so both are put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/AppFolders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AppFolders;
using Engine::ApplicationConfig;

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : _saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied into a string here because the pointer from getenv may no longer be
    // valid once setenv or unsetenv has changed the variable.
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  // Name and old value. No value means the variable was not set, so the destructor removes it
  // instead of leaving it empty.
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

ApplicationConfig Named(const char* appName) {
  ApplicationConfig config;
  config.appName = appName;
  return config;
}

TEST(AppFolders, FollowTheXdgVariablesAndFallBackUnderHomeInTheAppsName) {
  ::Test::TempDir home;
  // The table below keeps xdg.c_str(), so this string has to live as long as the loop.
  const std::string xdg = (home / "xdg").string();
  const struct {
    const char* appName;
    const char* data;
    const char* config;
    fs::path dataFolder;
    fs::path configFolder;
  } cases[] = {
      {"tolvu", nullptr, nullptr, home / ".local/share/tolvu", home / ".config/tolvu"},
      {"pebble", nullptr, nullptr, home / ".local/share/pebble", home / ".config/pebble"},
      {"tolvu", xdg.c_str(), xdg.c_str(), home / "xdg/tolvu", home / "xdg/tolvu"},
      {"tolvu", "", "", home / ".local/share/tolvu", home / ".config/tolvu"},
      // A relative XDG path is ignored, as the XDG rules ask.
      {"tolvu", "relative/data", "relative/config", home / ".local/share/tolvu", home / ".config/tolvu"},
  };
  for (const auto& [appName, data, config, dataFolder, configFolder] : cases) {
    SCOPED_TRACE(dataFolder);
    // Made anew for each case, so its destructor restores the process's own values before the next
    // case starts.
    Environment environment;
    environment.Set("HOME", home.path().c_str());
    environment.Set("XDG_DATA_HOME", data);
    environment.Set("XDG_CONFIG_HOME", config);
    Engine::HeadlessBackend backend;
    Engine::Application app(backend, Named(appName));
    EXPECT_EQ(AppFolders::DefaultDataFolder(appName), dataFolder) << "the same without a run";
    EXPECT_EQ(AppFolders::DataFolder(), dataFolder);
    EXPECT_EQ(AppFolders::ConfigFolder(), configFolder);
    EXPECT_TRUE(fs::is_directory(dataFolder)) << "created on first use";
    EXPECT_TRUE(fs::is_directory(configFolder));
  }
}

TEST(AppFolders, ConfiguredFoldersWinAndAreCreated) {
  ::Test::TempDir home;
  Environment environment;
  environment.Set("HOME", home.path().c_str());
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("XDG_CONFIG_HOME", nullptr);
  Engine::HeadlessBackend backend;
  {
    ApplicationConfig config = Named("tolvu");
    config.dataDir = home / "given/data";
    config.configDir = home / "given/config";
    Engine::Application app(backend, config);
    EXPECT_EQ(AppFolders::DataFolder(), home / "given/data");
    EXPECT_EQ(AppFolders::ConfigFolder(), home / "given/config");
    EXPECT_TRUE(fs::is_directory(home / "given/data"));
    EXPECT_TRUE(fs::is_directory(home / "given/config"));
  }
  {
    // An empty path keeps the default for that folder only.
    ApplicationConfig config = Named("tolvu");
    config.dataDir = home / "given/data";
    Engine::Application app(backend, config);
    EXPECT_EQ(AppFolders::DataFolder(), home / "given/data");
    EXPECT_EQ(AppFolders::ConfigFolder(), home / ".config/tolvu");
  }
  {
    // A relative folder is taken from where the run started, whatever the working folder is later.
    const fs::path started = fs::current_path();
    fs::current_path(home.path());
    ApplicationConfig config = Named("tolvu");
    config.dataDir = "relative";
    Engine::Application app(backend, config);
    // Put back before the folder is asked for: if "relative" were resolved only then, the answer
    // would lie under the old working folder and not under home.
    fs::current_path(started);
    EXPECT_EQ(AppFolders::DataFolder(), home / "relative");
  }
}

TEST(AppFolders, ARunWithoutANameNeverUsesTheSharedXdgFolder) {
  ::Test::TempDir home;
  Environment environment;
  environment.Set("HOME", home.path().c_str());
  environment.Set("XDG_DATA_HOME", nullptr);
  const fs::path started = fs::current_path();
  fs::current_path(home.path());
  Engine::HeadlessBackend backend;
  Engine::Application app(backend);
  // Capturing starts once the Application is up, so the line expected below comes from the two
  // folder calls. Both get the same folder, and only one of them may log it.
  Engine::LogCapture log;
  EXPECT_EQ(AppFolders::DataFolder(), home / "unnamed-app");
  EXPECT_EQ(AppFolders::ConfigFolder(), home / "unnamed-app");
  fs::current_path(started);
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"The application has no name; its files go to " + (home / "unnamed-app").string()})
      << "said once a run";
}

}  // namespace
