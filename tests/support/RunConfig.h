#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/ApplicationConfig.h"

namespace Test {

// A test run's configuration: the test assets, this seed and, when a folder is given, data and
// settings kept there (an empty folder leaves them at the defaults of a name of the tests' own).
Engine::ApplicationConfig RunConfig(const std::filesystem::path& folder = {}, std::uint64_t seed = 1);
// The same with the assets of a folder the test made.
Engine::ApplicationConfig RunWithAssets(const std::filesystem::path& assets);

}  // namespace Test
