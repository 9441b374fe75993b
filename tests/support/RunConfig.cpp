/*
 * Fills an ApplicationConfig for test runs; RunWithAssets starts from RunConfig's defaults, an
 * empty folder and seed 1, and then replaces only the asset root.
 */
#include "support/RunConfig.h"

namespace Test {

Engine::ApplicationConfig RunConfig(const std::filesystem::path& folder, std::uint64_t seed) {
  Engine::ApplicationConfig config;
  config.appName = "tolvu-test";
  config.dataDir = folder;
  config.configDir = folder;
  config.assetRoot = TOLVU_TEST_ASSET_DIR;
  config.seed = seed;
  return config;
}

Engine::ApplicationConfig RunWithAssets(const std::filesystem::path& assets) {
  Engine::ApplicationConfig config = RunConfig();
  config.assetRoot = assets;
  return config;
}

}  // namespace Test
