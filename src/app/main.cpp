#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"

namespace {

// Generated assets sit beside the binaries; a build tree has them one level above bin/.
std::filesystem::path FindAssets(const std::string& chosen, const char* argv0) {
  if (!chosen.empty()) return chosen;
  std::error_code ignored;
  const auto exe = std::filesystem::canonical("/proc/self/exe", ignored);
  const std::filesystem::path beside = (exe.empty() ? std::filesystem::path(argv0) : exe).parent_path() / ".." / "assets";
  if (std::filesystem::exists(beside / "Numbers")) return beside;
  return TOLVU_DEFAULT_ASSET_DIR;
}

int RunHeadless(const CommandLine& options) {
  Engine::HeadlessBackend backend({{1080, 1920}, {}, options.frameTime});
  Engine::Application app(backend);
  BuildMainScene(app.scene());
  if (options.autoplay) {
    auto* bot = app.scene().CreateGameObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->plan = *options.autoplay;
    bot->output = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
  }
  // Without a limit a headless run ends with the bot, or after an hour of game time.
  const double seconds = options.seconds.value_or(options.frames || options.autoplay ? 1e9 : 3600);
  const long frames = options.frames.value_or(-1);
  for (long frame = 0; frame != frames && Engine::Time::timeAsDouble < seconds - 1e-9; ++frame)
    if (!app.RunFrame()) break;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tolvu: %s\n%s", parsed.error.c_str(), Usage());
    return 2;
  }
  const CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  Engine::Random::InitState(options.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
  Engine::Resources::SetRoot(FindAssets(options.assetsDir, argv[0]));
  if (!options.headless) {
    // FIXME: the desktop window arrives with the SDL backend; until then the game runs headless.
    Engine::Log::Warning("No desktop window in this build yet; running headless");
  }
  return RunHeadless(options);
}
