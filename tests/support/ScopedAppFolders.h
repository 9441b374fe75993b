#pragma once

#include <filesystem>

#include "support/TempDir.h"

namespace Test {

// Points the app's data and config folders at a fresh temporary folder while it lives, with the
// settings store of an Application made afterwards opened from there; afterwards back to the defaults.
class ScopedAppFolders {
 public:
  ScopedAppFolders();
  ~ScopedAppFolders();
  ScopedAppFolders(const ScopedAppFolders&) = delete;
  ScopedAppFolders& operator=(const ScopedAppFolders&) = delete;

  std::filesystem::path dataFolder() const { return _dir / "data"; }
  std::filesystem::path configFolder() const { return _dir / "config"; }

 private:
  TempDir _dir{"tolvu-folders"};
};

}  // namespace Test
