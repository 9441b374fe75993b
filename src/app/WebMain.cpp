// The game in a browser page: the same scene as on the desktop, on the web backend, with frames
// driven by the browser's animation frames.
#include <emscripten/emscripten.h>
#include <fmt/format.h>

#include <chrono>
#include <string>

#include "app/AppName.h"
#include "app/MainScene.h"
#include "app/ScriptPlayer.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/web/WebAudioDevice.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/services/UrlPolicy.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"

namespace {

// Made once and never destroyed: the page closes the program, not the game.
Engine::WebBackend* backend = nullptr;
Engine::Application* app = nullptr;

// The time each frame of the game took, kept by the page for its figures (bench/web_figures.mjs).
EM_JS(void, tolvu_frame_time, (double milliseconds), { TolvuWeb.noteFrameTime(milliseconds); });
EM_JS(void, tolvu_leave, (), { TolvuWeb.leave(); });

// The address of the web services' stand-in that the page's server put into the page (scripts/web
// does, with tools/services), as the desktop is given it with --services; empty when there is none.
EM_JS(int, tolvu_services_address, (char* address, int capacity), {
  var meta = document.querySelector('meta[name="tolvu-services"]');
  var text = meta ? meta.content : "";
  stringToUTF8(text, address, capacity);
  return lengthBytesUTF8(text);
});

// The stand-in the page names for every service, or none: then the settings' addresses are used.
std::string ServicesOfThePage() {
  char address[256];
  const int length = tolvu_services_address(address, sizeof address);
  if (length <= 0) return {};
  if (length >= static_cast<int>(sizeof address)) {
    Engine::Log::Warning("The page's services address is too long; the settings' addresses are used");
    return {};
  }
  if (const std::string refused = Engine::UrlPolicy::Check(address); !refused.empty()) {
    Engine::Log::Warning("The page's services address {} is refused: {}", address, refused);
    return {};
  }
  return address;
}

// Frames that drew nothing in a row before the game may idle; any change the scene did not foresee
// (an animation drawn by hand) keeps the frames coming. The game then runs no frame until input
// comes or what it said was due is: an idle menu costs the page nothing.
constexpr long QUIET_FRAMES = 30;
double idleFor = 0;  // game seconds; 0: not idle

void Frame() {
  if (backend->Suspended()) return;
  if (idleFor > 0) {
    const double slept = backend->SinceLastFrame();
    if (!Engine::WebBackend::Woken() && slept < idleFor) return;
    // The frames not run: the clock moves on by them, the next frame lasts one frame.
    const double skipped = std::min(slept, idleFor);
    app->SkipIdleTime(skipped);
    backend->Unwind(skipped);
    idleFor = 0;
  }
  const double start = emscripten_get_now();
  const bool running = app->RunFrame();
  tolvu_frame_time(emscripten_get_now() - start);
  if (backend->quietFrames() >= QUIET_FRAMES && !Engine::WebBackend::Requesting() && !Engine::WebBackend::Woken()) {
    const double idle = app->IdleFor();
    // A frame's time ahead is not worth stopping for.
    if (idle > 0.05) idleFor = idle;
  }
  // The back button in the menu quits the desktop game; the page goes back to where the player
  // came from instead, and plays on if it stays.
  if (!running) {
    tolvu_leave();
    app->CancelQuit();
  }
}

// The start goes in parts, each a task of the browser's, so that none runs long on a slow phone:
// the scene's objects made, then woken a few milliseconds' worth at a time, then the frames.
using Step = void (*)();
// clang-format off
EM_JS(void, tolvu_soon, (Step step), { TolvuWeb.soon(function () { wasmTable.get(step)(); }); });
// clang-format on
constexpr double WAKE_PART_MS = 8;

void WakeScene() {
  const double start = emscripten_get_now();
  if (!app->scene().EndBuildPart([start] { return emscripten_get_now() - start >= WAKE_PART_MS; })) {
    tolvu_soon(&WakeScene);
    return;
  }
  emscripten_set_main_loop(&Frame, 0, false);
}

void BuildScene() {
  // The game opens at the chapter menu, as on the desktop. The objects wake once all are made.
  BuildMainScene(app->scene());
  tolvu_soon(&WakeScene);
}

}  // namespace

#ifdef TOLVU_WEB_TEST_HOOKS
// What the board shows, for the page's automation (its browser test): the level, the hazelnuts and
// every cell that shows a number or a white square, with its centre in CSS pixels from the top left.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvu_board() {
  static std::string json;
  json.clear();
  const GameController* game = GameController::Instance();
  const Engine::Camera* camera = Engine::Camera::main();
  if (!game || !camera) return "{}";
  const double ratio = emscripten_get_device_pixel_ratio();
  const int height = backend->ScreenSize().y;
  ProgressManager* progress = ProgressManager::Instance();
  const auto chapter = static_cast<std::size_t>(progress->lastSelectedChapter());
  json = fmt::format(R"({{"level":{},"hazelnuts":{},"bestScore":{},"cells":[)", game->currentLevel,
                     progress->hazelnuts(), progress->chapterBestScores().at(chapter));
  bool first = true;
  for (const auto& column : game->numberGrid) {
    for (const NumberItem* cell : column) {
      if (!cell->gameObject()->activeInHierarchy()) continue;
      if (cell->state != NumberItem::State::visibleNumber && cell->state != NumberItem::State::whiteRect) continue;
      const Engine::Vector3 at = camera->WorldToScreenPoint(cell->transform()->position());
      json += fmt::format(R"({}{{"name":"{}","number":{},"white":{},"x":{:.1f},"y":{:.1f}}})", first ? "" : ",",
                          cell->gameObject()->name(), cell->number,
                          cell->state == NumberItem::State::whiteRect ? "true" : "false", at.x / ratio,
                          (height - at.y) / ratio);
      first = false;
    }
  }
  json += "]}";
  return json.c_str();
}

// Where an active object is on the page, for the page's automation to tap real UI as a player
// would: the centre of its rectangle in CSS pixels from the top left, or null when none is active.
// NAME is as a script names it ("PanelLevelStart/UserTappedOK").
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvu_object_rect(const char* path) {
  static std::string json;
  const Engine::GameObject* object = ScriptPlayer::Find(app->scene(), path ? path : "");
  Engine::Vector2 centre;
  if (!object || !ScriptPlayer::ScreenCentre(*object, centre)) return "null";
  const double ratio = emscripten_get_device_pixel_ratio();
  const int height = backend->ScreenSize().y;
  json = fmt::format(R"({{"x":{:.1f},"y":{:.1f}}})", centre.x / ratio, (height - centre.y) / ratio);
  return json.c_str();
}
#endif

int main() {
  Engine::ApplicationConfig run;
  run.appName = APP_NAME;
  run.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  run.assetRoot = "/assets";
  const std::string storage = Engine::WebBackend::STORAGE_ROOT;
  run.dataDir = storage + "/data";
  run.configDir = storage + "/config";
  run.servicesAddress = ServicesOfThePage();
  backend = new Engine::WebBackend();
  app = new Engine::Application(*backend, run);
  // Installed before the scene is built, so every source plays on it.
  Engine::AudioDevice::SetCurrent(new Engine::WebAudioDevice());
  // The scene's own build is inside this one, which the parts end.
  app->scene().BeginBuild();
  tolvu_soon(&BuildScene);
  return 0;
}
