// tolvu-screens LOCALE WIDTHxHEIGHT FOLDER: draws the menu and each panel of the real scene, in
// LOCALE at that screen size, with the software renderer and the simulated banner shown, to
// FOLDER/<screen>.png.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppName.h"
#include "app/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"

using namespace Engine;

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
    std::fputs("usage: tolvu-screens LOCALE WIDTHxHEIGHT FOLDER   (LOCALE: az en fr it tr zh)\n", stderr);
    return 2;
  }
  const std::filesystem::path out = argv[3];
  std::filesystem::create_directories(out);
  // A folder of this run alone, so that runs side by side neither share nor remove each other's files.
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvu-screens-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("tolvu-screens: cannot make a temporary folder");
    return 1;
  }
  const std::filesystem::path data = pattern;
  struct RemoveAtEnd {
    std::filesystem::path folder;
    ~RemoveAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removeAtEnd{data};
  ApplicationConfig run;
  run.appName = APP_NAME;
  run.assetRoot = TOLVU_DEFAULT_ASSET_DIR;
  run.dataDir = run.configDir = data;
  run.seed = 4;
  Log::SetConsoleLevel(LogLevel::Warning);

  HeadlessBackend backend({{width, height}, {}, 1.0 / 60});
  Application app(backend, run);
  // The settings of this run: the language asked for, nothing of the player's.
  SettingsStore::Main().SetString(LocalizationSettings::SELECTED_LOCALE_KEY, argv[1]);
  // Every text in its language from the first frame, and the banner on screen as a player sees it.
  BuildHeadlessScene(app.scene(), AdSimulation{});
  app.RunFrame();
  for (int frame = 0; frame < 300; ++frame) {
    const GameObject* banner = app.scene().Find("AdBanner");
    if (banner && banner->activeInHierarchy()) break;
    app.RunFrame();
  }
  SoftwareCanvas canvas(width, height);
  if (!canvas.ok()) return 1;
  const auto shot = [&](const char* name) {
    app.RunFrames(3);
    // An interstitial asked for on the way (leaving a chapter end) is closed as a player would, so
    // each picture is of the screen it names.
    auto* ads = app.scene().FindObjectOfType<SimulatedAdNetwork>();
    for (int frame = 0; ads && ads->isShowing() && frame < 10; ++frame) {
      ads->CloseAd();
      app.RunFrames(3);
    }
    canvas.Render(app.scene());
    canvas.SavePng(out / (std::string(name) + ".png"));
  };

  ProgressManager* progress = ProgressManager::Instance();
  MenuController* menu = MenuController::Instance();
  GameController* game = GameController::Instance();
  progress->hazelnuts(240);
  progress->lastUnlockedChapter(3);
  const int bestLevels[] = {20, 20, 12, 3};
  const float bestScores[] = {15280, 13110, 6420, 1180};
  for (int c = 0; c < 4; ++c) {
    progress->chapterBestLevels()[static_cast<std::size_t>(c)] = bestLevels[c];
    progress->chapterBestScores()[static_cast<std::size_t>(c)] = bestScores[c];
  }
  menu->ShowMenu();
  shot("menu");

  menu->StartChapter(2);
  shot("level_start");
  game->currentLevel = 4;
  game->chapterScore = 2412;
  game->tappedNumbers = {1, 3, 4, 6};
  game->tapDurations = {0.412f, 0.587f, 0.994f, 0.31f};
  game->tappedLevel = 3;
  PanelLevelStart::Instance()->Show();
  shot("level_result");
  PanelLevelStart::Instance()->Hide();

  progress->hazelnuts(30);
  menu->textHazelnuts->text = "30";
  app.scene().FindObjectOfType<PanelRetry>()->Show();
  shot("retry");
  app.scene().FindObjectOfType<PanelRetry>()->TappedCancel();
  shot("chapter_end_lost");
  PanelChapterEnd::Instance()->TappedCancel();
  game->currentLevel = 20;
  game->chapterScore = 15280;
  PanelChapterEnd::Instance()->Show();
  shot("chapter_end_won");
  PanelChapterEnd::Instance()->TappedCancel();
  progress->lastUnlockedChapter(11);
  menu->StartChapter(11);
  PanelLevelStart::Instance()->Hide();
  game->currentLevel = 20;
  PanelChapterEnd::Instance()->Show();
  shot("chapter_end_complete");
  PanelChapterEnd::Instance()->TappedCancel();
  progress->lastUnlockedChapter(3);

  progress->hazelnuts(150);
  menu->ShowMenu();
  menu->menuLevelItems[4]->UserTapped();
  shot("need_nuts");
  PanelNeedNuts::Instance()->TappedCancel();
  progress->hazelnuts(520);
  menu->ShowMenu();
  menu->menuLevelItems[4]->UserTapped();
  shot("confirm");
  PanelConfirm::Instance()->UserTappedCancel();

  PanelEarnedNuts::Instance()->SendNuts(9);
  app.RunSeconds(1.0);
  shot("flight");
  std::printf("screens of %s at %dx%d written to %s\n", argv[1], width, height, out.c_str());
  return 0;
}
