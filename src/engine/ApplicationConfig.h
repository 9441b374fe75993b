#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// What a run is given once, when its Application is made, and keeps unchanged until it ends.
struct ApplicationConfig {
  // Names the app's folders under the XDG ones ("$XDG_DATA_HOME/<appName>"); set by the app.
  std::string appName;
  // Empty keeps the XDG default for that folder.
  std::filesystem::path dataDir;
  std::filesystem::path configDir;
  std::filesystem::path assetRoot = "assets";
  // Seeds the one random source of the run.
  std::uint64_t seed = 0;
  // The base address of one local stand-in for every web service; empty reads each address from
  // the settings.
  std::string servicesAddress;
};

}  // namespace Engine
