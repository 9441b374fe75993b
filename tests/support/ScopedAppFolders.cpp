/*
 * Takes RunConfig with an empty folder and the given seed, then points data and settings at two
 * separate folders.
 */
#include "support/ScopedAppFolders.h"

#include "support/RunConfig.h"

namespace Test {

Engine::ApplicationConfig ScopedAppFolders::config(std::uint64_t seed) const {
  Engine::ApplicationConfig run = RunConfig({}, seed);
  run.dataDir = dataFolder();
  run.configDir = configFolder();
  return run;
}

}  // namespace Test
