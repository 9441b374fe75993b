#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AppName.h"
#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/MainScene.h"
#include "app/OutputLines.h"
#include "app/ScreenReporter.h"
#include "app/ScriptPlayer.h"
#include "app/Style.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/video/VideoPlayer.h"

#if TOLVU_HAS_SDL
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#endif

namespace {

// Generated assets sit beside the binaries; a build tree has them one level above bin/.
std::filesystem::path FindAssets(const std::string& chosen, const char* argv0) {
  if (!chosen.empty()) return chosen;
  std::error_code ignored;
  const auto exe = std::filesystem::canonical("/proc/self/exe", ignored);
  const std::filesystem::path beside =
      (exe.empty() ? std::filesystem::path(argv0) : exe).parent_path() / ".." / "assets";
  if (std::filesystem::exists(beside / "Numbers", ignored)) return beside;
  return TOLVU_DEFAULT_ASSET_DIR;
}

void PrintLine(const std::string& line) { std::cout << line << '\n' << std::flush; }

// Standard output's lines of a bot or scripted run, in the order they are made; made before the
// parts that print through it.
Engine::Ref<OutputLines> AddOutputLines(Engine::Scene& scene, bool headless) {
  auto* lines = scene.CreateGameObject("OutputLines")->AddComponent<OutputLines>();
  lines->print = PrintLine;
  lines->waitForDisk = headless;
  return lines;
}

// With a script beside it, the game ends with the script rather than with the bot's run.
void AddAutoplay(Engine::Scene& scene, const AutoplayPlan& plan, bool withScript, Engine::Ref<OutputLines> lines) {
  auto* bot = scene.CreateGameObject("AutoplayBot")->AddComponent<AutoplayBot>();
  bot->plan = plan;
  bot->quitAtEnd = !withScript;
  // Once the lines are gone, at the end, whatever they held has been printed.
  bot->output = [lines](const std::string& line) { lines ? lines->Print(line) : PrintLine(line); };
  bot->outputOnceSaved = [lines](const std::string& line) { lines ? lines->PrintOnceSaved(line) : PrintLine(line); };
}

// The screens' changes go to standard output as JSON lines in a scripted run.
void AddScreenReporter(Engine::Scene& scene, Engine::Ref<OutputLines> lines) {
  scene.CreateGameObject("ScreenReporter")->AddComponent<ScreenReporter>()->output = [lines](const std::string& line) {
    lines ? lines->Print(line) : PrintLine(line);
  };
}

using Script = std::optional<std::vector<ScriptStep>>;

void PlayVideo(Engine::Scene& scene, const CommandLine& options) {
  if (options.playVideo.empty()) return;
  const Engine::GameObject* receiver = scene.CreateGameObject("VideoCommand");
  Engine::VideoPlayer::Play(options.playVideo, receiver,
                            [file = options.playVideo] { Engine::Log::Info("Video: {} is over", file); });
}

ScriptPlayer* AddScript(Engine::Scene& scene, const Script& script, bool quitAtEnd,
                        std::function<bool(const std::string&)> screenshot, Engine::Ref<OutputLines> lines) {
  if (!script) return nullptr;
  auto* player = scene.CreateGameObject("ScriptPlayer")->AddComponent<ScriptPlayer>();
  player->steps = *script;
  player->quitAtEnd = quitAtEnd;
  player->screenshot = std::move(screenshot);
  player->report = [](const std::string& line) { std::fprintf(stderr, "tolvu: %s\n", line.c_str()); };
  player->output = [lines](const std::string& line) { lines ? lines->Print(line) : PrintLine(line); };
  return player;
}

// A script file's whole text, at most `limit` + 1 bytes of it. A FIFO that nothing writes to would
// hold the start for ever: it is opened without waiting, and one that has no writer is refused.
bool ReadScriptFile(const std::string& file, std::size_t limit, std::string& text, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read the script " + file;
    return false;
  }
  struct stat status {};
  std::string why;
  if (::fstat(fd, &status) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    why = "it is a folder";
  } else if (S_ISFIFO(status.st_mode)) {
    // With no writer a read ends at once; with one that has not written yet, it would wait.
    char first = 0;
    const ssize_t got = ::read(fd, &first, 1);
    if (got == 0) why = "nothing writes to it";
    if (got == 1) text += first;
    if (got < 0 && errno != EAGAIN) why = std::strerror(errno);
  }
  if (why.empty()) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char chunk[4096];
  while (why.empty() && text.size() <= limit) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why = std::strerror(errno);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (why.empty()) return true;
  error = "cannot read the script " + file + ": " + why;
  return false;
}

// The script's steps from its file, or from standard input for "-"; an unreadable, oversized or
// malformed script is reported in `error`.
Script LoadScript(const std::string& file, std::string& error) {
  // Far more than any script of play; a larger file is not a script.
  constexpr std::size_t LARGEST_SCRIPT = 1 << 20;
  std::string text;
  if (file == "-") {
    text.assign(LARGEST_SCRIPT + 1, '\0');
    std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::cin.gcount()));
  } else if (!ReadScriptFile(file, LARGEST_SCRIPT, text, error)) {
    return std::nullopt;
  }
  if (text.size() > LARGEST_SCRIPT) {
    error =
        fmt::format("the script {} is larger than {} bytes", file == "-" ? "on standard input" : file, LARGEST_SCRIPT);
    return std::nullopt;
  }
  return ParseScript(text, error);
}

// Runs frames until the limit of the command line, the bot's or the script's end or a quit; without
// a limit a headless run ends with the bot or the script, or after an hour of game time. The limit
// counts the `framesRun` frames that ran before.
void RunFrames(Engine::Application& app, const CommandLine& options, double defaultSeconds, long framesRun = 0) {
  const double seconds =
      options.seconds.value_or(options.frames || options.autoplay || !options.script.empty() ? 1e9 : defaultSeconds);
  const long frames = options.frames.value_or(-1);
  for (long frame = framesRun; (frames < 0 || frame < frames) && Engine::Time::timeAsDouble() < seconds - 1e-9; ++frame)
    if (!app.RunFrame()) break;
}

// The exit status of a run whose screenshot, asked for on the command line, was not written.
constexpr int SCREENSHOT_NOT_WRITTEN = 1;

bool WriteSoftwareScreenshot(const Engine::Scene& scene, Engine::Vector2Int size, const std::string& file) {
#if TOLVU_HAS_SDL
  Engine::SoftwareCanvas canvas(size.x, size.y);
  if (!canvas.ok()) {
    Engine::Log::Error("Screenshot: cannot draw a {}x{} picture, so {} is not written", size.x, size.y, file);
    return false;
  }
  canvas.Render(scene);
  if (!canvas.SavePng(file)) return false;
  Engine::Log::Info("Screenshot written to {}", file);
  return true;
#else
  (void)scene;
  (void)size;
  Engine::Log::Error("Screenshot: this build draws nothing, so {} is not written", file);
  return false;
#endif
}

// Writes each frame drawn to a file as raw RGB, for an encoder reading the other end of a pipe.
class FrameRecorder {
 public:
  FrameRecorder(const std::string& file, Engine::Vector2Int size) {
#if TOLVU_HAS_SDL
    _canvas = std::make_unique<Engine::SoftwareCanvas>(size.x, size.y);
    if (!_canvas->ok()) return;
    _file = std::fopen(file.c_str(), "wb");
    if (!_file) Engine::Log::Error("Recording: cannot write the frames to {}", file);
#else
    (void)size;
    Engine::Log::Error("Recording: this build draws nothing, so no frame goes to {}", file);
#endif
  }
  ~FrameRecorder() {
    if (_file) std::fclose(_file);
  }
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;
  bool ok() const { return _file != nullptr; }

  void Record(const Engine::Scene& scene) {
#if TOLVU_HAS_SDL
    if (!_file) return;
    _canvas->Render(scene);
    _canvas->CopyRgb(_rgb);
    if (std::fwrite(_rgb.data(), 1, _rgb.size(), _file) != _rgb.size()) {
      Engine::Log::Error("Recording: the frames could not all be written");
      std::fclose(_file);
      _file = nullptr;
    }
#else
    (void)scene;
#endif
  }

 private:
#if TOLVU_HAS_SDL
  std::unique_ptr<Engine::SoftwareCanvas> _canvas;
#endif
  std::FILE* _file = nullptr;
  std::vector<std::uint8_t> _rgb;
};

// One line per sound started: game seconds, a tab, the sound's file.
bool WriteSoundRecord(const std::string& file) {
  const auto* device = dynamic_cast<const Engine::HeadlessAudioDevice*>(&Engine::AudioDevice::Current());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!device || !out) {
    Engine::Log::Error("Recording: cannot write the sounds to {}", file);
    return false;
  }
  // An effect is a start alone; a loop says so, and where a sound was cut off, a stop says that.
  for (const auto& change : device->changes())
    out << fmt::format("{:.4f}\t{}{}\n", change.time,
                       (Engine::Resources::root() / (std::string(change.clip) + ".wav")).string(),
                       change.stop   ? "\tstop"
                       : change.loop ? "\tloop"
                                     : "");
  return static_cast<bool>(out.flush());
}

// The exit status of a run whose frames or sounds, asked for on the command line, were not written.
constexpr int RECORDING_NOT_WRITTEN = 1;

// The pictures drawn so far, by their paths under the asset folder.
bool WriteDrawnPictures(const std::string& file, const std::filesystem::path& assets) {
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& drawn : Engine::Resources::DrawnFiles())
    out << std::filesystem::path(drawn).lexically_relative(assets).generic_string() << '\n';
  out.close();
  if (!out) Engine::Log::Error("Cannot write the drawn pictures to {}", file);
  return static_cast<bool>(out);
}

// `screenshotAsked`: the screenshot was asked for on the command line, so a failure to write it
// fails the run.
int RunHeadless(const CommandLine& options, const Engine::ApplicationConfig& run, const Script& script,
                bool screenshotAsked = true) {
  const Engine::Vector2Int screen = options.window.value_or(Engine::Vector2Int{1080, 1920});
  Engine::HeadlessBackend backend({screen, options.safeArea.value_or(Engine::Rect{}), options.frameTime});
  std::unique_ptr<FrameRecorder> recorder;
  if (!options.recordFrames.empty()) {
    recorder = std::make_unique<FrameRecorder>(options.recordFrames, screen);
    if (!recorder->ok()) return RECORDING_NOT_WRITTEN;
    backend.renderer = [&recorder](const Engine::Scene& scene) { recorder->Record(scene); };
  }
  Engine::Application app(backend, run);
  BuildHeadlessScene(app.scene(), options.ads);
  const Engine::Ref<OutputLines> lines = AddOutputLines(app.scene(), true);
  AddScreenReporter(app.scene(), lines);
  if (options.autoplay) AddAutoplay(app.scene(), *options.autoplay, script.has_value(), lines);
  PlayVideo(app.scene(), options);
  const Engine::Ref<ScriptPlayer> player = AddScript(
      app.scene(), script, true,
      [&app, screen](const std::string& file) { return WriteSoftwareScreenshot(app.scene(), screen, file); }, lines);
  RunFrames(app, options, 3600);
  // The last frame is drawn once, in software, rather than every frame of the run.
  const int status = player ? player->status() : 0;
  if (recorder && !recorder->ok()) return status == 0 ? RECORDING_NOT_WRITTEN : status;
  if (!options.recordSounds.empty() && !WriteSoundRecord(options.recordSounds))
    return status == 0 ? RECORDING_NOT_WRITTEN : status;
  if (!options.screenshot.empty() && !WriteSoftwareScreenshot(app.scene(), screen, options.screenshot) &&
      screenshotAsked && status == 0)
    return SCREENSHOT_NOT_WRITTEN;
  if (!options.drawnPictures.empty() && !WriteDrawnPictures(options.drawnPictures, run.assetRoot) && status == 0)
    return RECORDING_NOT_WRITTEN;
  return status;
}

#if TOLVU_HAS_SDL
// What a windowed run keeps: the sound device is declared before the application, so it outlives
// every sound source of the scene.
struct WindowedGame {
  std::unique_ptr<Engine::SdlAudioDevice> audio;
  std::unique_ptr<Engine::Application> app;
  Engine::Ref<ScriptPlayer> player;
};

void BuildWindowed(WindowedGame& game, Engine::SdlBackend& backend, const CommandLine& options,
                   const Engine::ApplicationConfig& run, const Script& script) {
  game.app = std::make_unique<Engine::Application>(backend, run);
  Engine::Application& app = *game.app;
  BuildMainScene(app.scene(), options.ads);
  Engine::Ref<OutputLines> lines;
  if (options.autoplay || script) {
    lines = AddOutputLines(app.scene(), false);
    AddScreenReporter(app.scene(), lines);
    if (options.autoplay) AddAutoplay(app.scene(), *options.autoplay, script.has_value(), lines);
  }
  // In a window the player takes over where the script ends.
  game.player = AddScript(
      app.scene(), script, false,
      [&app, &backend](const std::string& file) {
        if (!backend.SaveScreenshot(app.scene(), file)) return false;
        Engine::Log::Info("Screenshot written to {}", file);
        return true;
      },
      lines);
  // The first frame, ready to be shown as soon as the window is there. Its copies of pictures
  // decode the pictures they need; the rest wait until it is shown, so as not to slow SDL's start.
  app.RunFrame();
}

int RunWindowed(Engine::SdlBackend& backend, WindowedGame& game, const CommandLine& options) {
  Engine::Application& app = *game.app;
  // A first frame laid out for another window size is not shown; the next one, laid out anew, is.
  backend.PresentAhead(app.scene());
  // The sound card opens on the device's worker after the first frame, so neither waits for the
  // other; the sources move to the new device at their next sound.
  game.audio = Engine::SdlAudioDevice::Start();
  Engine::AudioDevice::SetCurrent(game.audio.get());
  // A video of the command line starts before the card is open, so it plays silent.
  PlayVideo(app.scene(), options);
  RunFrames(app, options, 1e9, 1);
  const int status = game.player ? game.player->status() : 0;
  if (!options.screenshot.empty()) {
    if (!backend.SaveScreenshot(app.scene(), options.screenshot)) return status == 0 ? SCREENSHOT_NOT_WRITTEN : status;
    Engine::Log::Info("Screenshot written to {}", options.screenshot);
  }
  // The window goes at once; closing the sound card may take a moment more.
  backend.Hide();
  return status;
}
#endif

int RunDesktop(const CommandLine& options, const Engine::ApplicationConfig& run, const Script& script) {
#if TOLVU_HAS_SDL
  Engine::SdlBackend::Config config;
  config.title = APP_NAME;
  config.windowSize = options.window.value_or(config.windowSize);
  config.minimumSize = Style::MINIMUM_WINDOW;
  // The default window is fitted to the screen; a size asked for is kept.
  config.fitToDisplay = !options.window;
  Engine::SdlBackend backend(config);
  std::string error;
  {
    WindowedGame game;
    // Making the window keeps SDL busy for tens of milliseconds, and building the scene and working
    // out its first frame need no window: they go on at once. Without a display the scene built
    // meanwhile ends after that frame, unseen, as if closed at once.
    backend.WorkAhead();
    std::thread builder([&] { BuildWindowed(game, backend, options, run, script); });
    const bool opened = backend.Open(error);
    builder.join();
    if (opened) return RunWindowed(backend, game, options);
  }
#else
  const std::string error = "this build has no desktop backend";
#endif
  // Without a display the game still shows what it does: the bot plays and its last frame is kept.
  CommandLine fallback = options;
  fallback.headless = true;
  if (!fallback.autoplay && !script) fallback.autoplay = AutoplayPlan{};
  if (fallback.screenshot.empty()) {
    std::error_code noTemporaryFolder;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(noTemporaryFolder);
    fallback.screenshot =
        ((noTemporaryFolder ? std::filesystem::path("/tmp") : folder) / "tolvu-autoplay.png").string();
  }
  if (fallback.autoplay)
    Engine::Log::Warning(
        "No display to open a window on ({}); running the headless autoplay of chapter {} instead, its "
        "last frame goes to {}",
        error, fallback.autoplay->chapter, fallback.screenshot);
  else
    Engine::Log::Warning("No display to open a window on ({}); running the script headless, its last frame goes to {}",
                         error, fallback.screenshot);
  return RunHeadless(fallback, run, script, !options.screenshot.empty());
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // glibc gives each thread that allocates a heap of its own, up to eight a core, and keeps what is
  // freed in them, so the helpers that make the first frame's pictures and the workers (sounds,
  // web, saving) hold on to memory they no longer use. Two heaps do for one game thread.
  mallopt(M_ARENA_MAX, 2);
#endif
  ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tolvu: %s\n%s", Engine::Log::Escape(parsed.error).c_str(), Usage());
    return 2;
  }
  if (std::string error; !ResolvePaths(parsed.options, error)) {
    std::fprintf(stderr, "tolvu: %s\n", Engine::Log::Escape(error).c_str());
    return 2;
  }
  const CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  Engine::ApplicationConfig run;
  run.appName = APP_NAME;
  run.seed =
      options.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  run.assetRoot = FindAssets(options.assetsDir, argv[0]);
  run.dataDir = options.dataDir;
  run.configDir = options.configDir;
  run.servicesAddress = options.servicesUrl;
  Script script;
  if (!options.script.empty()) {
    std::string error;
    script = LoadScript(options.script, error);
    if (!script) {
      std::fprintf(stderr, "tolvu: %s\n", Engine::Log::Escape(error).c_str());
      return ScriptPlayer::FAILURE_STATUS;
    }
  }
  const int status = options.headless ? RunHeadless(options, run, script) : RunDesktop(options, run, script);
#if TOLVU_HAS_SDL
  SDL_Quit();
#endif
  return status;
}
