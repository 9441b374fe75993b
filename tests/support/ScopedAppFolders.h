#pragma once

#include <filesystem>

#include "engine/ApplicationConfig.h"
#include "support/TempDir.h"

namespace Test {

// A fresh temporary data folder and config folder for the Applications given config(), removed
// when it goes.
class ScopedAppFolders {
 public:
  std::filesystem::path dataFolder() const { return _dir / "data"; }
  std::filesystem::path configFolder() const { return _dir / "config"; }
  // The test run's configuration with both folders here.
  Engine::ApplicationConfig config(std::uint64_t seed = 1) const;

 private:
  TempDir _dir{"tolvu-folders"};
};

}  // namespace Test
