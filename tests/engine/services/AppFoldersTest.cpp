/*
 * Checks where the data and config folders of the program end up. The folders depend on HOME, the
 * XDG variables and what Configure was given, all of which are shared by the whole process. The
 * tests therefore change variables only through Environment, which undoes the changes and resets
 * AppFolders at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/services/AppFolders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AppFolders;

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
    // Done after the variables are back, so that no folder chosen in this scope is carried over to
    // the next.
    AppFolders::Reset();
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // Copies the old value before it is changed. An absent variable is kept as nullopt, apart from
    // one that is set but empty.
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    // Null removes the variable, while an empty string sets it to nothing; the cases below need
    // both.
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(AppFolders, FollowTheXdgVariablesAndFallBackUnderHome) {
  ::Test::TempDir home;
  // Kept in a named string because the cases hold pointers into it.
  const std::string xdg = (home / "xdg").string();
  // An absent, an empty and a relative XDG value all lead to the default under HOME; only an
  // absolute path replaces it.
  const struct {
    const char* data;
    const char* config;
    fs::path dataFolder;
    fs::path configFolder;
  } cases[] = {
      {nullptr, nullptr, home / ".local/share/tolvu", home / ".config/tolvu"},
      {xdg.c_str(), xdg.c_str(), home / "xdg/tolvu", home / "xdg/tolvu"},
      {"", "", home / ".local/share/tolvu", home / ".config/tolvu"},
      // A relative XDG path is ignored, as the XDG rules ask.
      {"relative/data", "relative/config", home / ".local/share/tolvu", home / ".config/tolvu"},
  };
  for (const auto& [data, config, dataFolder, configFolder] : cases) {
    // Declared after the temporary home, so in each round the environment is restored while that
    // folder still exists.
    Environment environment;
    environment.Set("HOME", home.path().c_str());
    environment.Set("XDG_DATA_HOME", data);
    environment.Set("XDG_CONFIG_HOME", config);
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
  // Unset, so that the default checked at the end comes from HOME and not from the machine's own
  // settings.
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("XDG_CONFIG_HOME", nullptr);

  AppFolders::Configure(home / "given/data", home / "given/config");
  EXPECT_EQ(AppFolders::DataFolder(), home / "given/data");
  EXPECT_EQ(AppFolders::ConfigFolder(), home / "given/config");
  EXPECT_TRUE(fs::is_directory(home / "given/data"));
  EXPECT_TRUE(fs::is_directory(home / "given/config"));

  // An empty path keeps the default for that folder only.
  AppFolders::Configure(home / "given/data", {});
  EXPECT_EQ(AppFolders::DataFolder(), home / "given/data");
  // The second Configure replaces the first as a whole: the config folder given earlier is not
  // kept.
  EXPECT_EQ(AppFolders::ConfigFolder(), home / ".config/tolvu");
}

}  // namespace
