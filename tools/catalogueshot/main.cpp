// tolvu-catalogueshot LANG WxH FILE [SCROLL]: the game's scene of WxH pixels with the catalogue
// panel opened in LANG, its list and pictures served by the local stand-in from a fresh folder,
// drawn to FILE once the pictures have arrived; SCROLL (0 to 1) scrolls the list that far down.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ServiceStandIn.h"
#include "app/AppName.h"
#include "app/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "zv/gamelist/PanelZVGameList.h"
#include "zv/gamelist/ZVGameList.h"

using namespace Engine;

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if ((argc != 4 && argc != 5) || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 180 || height < 180 ||
      width > 4096 || height > 4096) {
    std::fputs("usage: tolvu-catalogueshot LANG WxH FILE [SCROLL]\n", stderr);
    return 2;
  }
  const float scroll = argc == 5 ? std::stof(argv[4]) : 0;
  ApplicationConfig run;
  run.appName = APP_NAME;
  run.assetRoot = TOLVU_DEFAULT_ASSET_DIR;
  // A fresh folder each run, so the list is downloaded and every picture fetched.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tolvu-catalogueshot";
  std::filesystem::remove_all(folder);
  run.dataDir = folder / "data";
  run.configDir = folder / "config";
  Tools::ServiceStandIn standIn(std::filesystem::path(TOLVU_DEFAULT_ASSET_DIR) / "ServiceSample",
                                folder / "feedback.jsonl");
  if (standIn.Start() == 0) return 1;
  run.servicesAddress = standIn.baseUrl();

  HeadlessBackend backend({{width, height}, {}, 1.0 / 60});
  int status = 1;
  {
    Application app(backend, run);
    BuildMainScene(app.scene());
    auto* list = ZV::GameList::ZVGameList::Instance();
    const auto wait = [&](const auto& done) {
      for (int frame = 0; frame < 5000 && !done(); ++frame) {
        app.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return done();
    };
    if (wait([&] { return list->isLoadingCompleted; })) {
      auto* panel = app.scene().FindObjectOfType<ZV::GameList::PanelZVGameList>();
      panel->ShowGames(argv[1], nullptr);
      wait([&] {
        for (const auto* card : panel->gameDetailList)
          if (!card->imageGame->gameObject()->activeSelf()) return false;
        return true;
      });
      app.RunSeconds(1);
      if (auto* view = app.scene().FindObjectOfType<ScrollRect>()) view->verticalNormalizedPosition(1 - scroll);
      app.RunFrame();
      SoftwareCanvas shot(width, height);
      if (shot.ok()) {
        shot.Render(app.scene());
        status = shot.SavePng(argv[3]) ? 0 : 1;
      }
    }
  }
  return status;
}
