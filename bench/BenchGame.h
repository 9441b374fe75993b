#pragma once

// The real scene on the headless backend, quiet, with its files in a scratch folder: what every
// benchmark of the game measures on.
#include <filesystem>
#include <memory>

#include "app/AppName.h"
#include "app/MainScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelLevelStart.h"

struct BenchGame {
  Engine::HeadlessBackend backend;
  Engine::HeadlessAudioDevice audio;
  std::unique_ptr<Engine::Application> app;

  explicit BenchGame(Engine::Vector2Int screen = {1080, 1920}, const std::filesystem::path& folder = "/tmp/tolvu-bench")
      : backend({screen, {}, 1.0 / 60}) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::ApplicationConfig run;
    run.appName = APP_NAME;
    run.dataDir = run.configDir = folder;
    run.assetRoot = TOLVU_DEFAULT_ASSET_DIR;
    run.seed = 1;
    app = std::make_unique<Engine::Application>(backend, run);
    Engine::AudioDevice::SetCurrent(&audio);
    BuildMainScene(app->scene());
    app->RunFrame();
    MenuController::Instance()->StartChapter(0);
    PanelLevelStart::Instance()->Hide();
  }

  // Announces the next level and presses OK, as a player does.
  static void PressOk() {
    PanelLevelStart::Instance()->Show();
    PanelLevelStart::Instance()->UserTappedOK();
  }
};
