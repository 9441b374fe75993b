// tolvu-textshot LOCALE FILE [KEY]: draws the text of KEY (default: the feedback panel's message) in
// LOCALE on a panel of the game's size and style, through the game's own text binding, to FILE.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/AppName.h"
#include "app/CameraAndCanvas.h"
#include "app/Style.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/localization/LocalizationPump.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Utility.h"

using namespace Engine;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: tolvu-textshot LOCALE FILE [KEY]   (LOCALE: az en fr it tr zh)\n", stderr);
    return 2;
  }
  const Locale* locale = LocalizationSettings::GetLocale(argv[1]);
  if (!locale) {
    std::fprintf(stderr, "tolvu-textshot: no locale '%s'\n", argv[1]);
    return 2;
  }
  const std::string key = argc == 4 ? argv[3] : "ZVFB_FEEDBACK_INFO";
  // The choice of language goes to a folder of the tool's own, never to the player's settings.
  ApplicationConfig run;
  run.appName = APP_NAME;
  run.assetRoot = TOLVU_DEFAULT_ASSET_DIR;
  run.dataDir = run.configDir = "/tmp/tolvu-textshot";

  constexpr Vector2Int SCREEN{1080, 1920};
  HeadlessBackend backend({SCREEN, {}, 1.0 / 60});
  Application app(backend, run);
  Scene& scene = app.scene();
  scene.BeginBuild();
  RectTransform* canvas = BuildCanvas(scene, BuildCamera(scene));
  scene.CreateGameObject("LocalizationPump")->AddComponent<LocalizationPump>();

  GameObject* panel = scene.CreateUIObject("Panel", canvas);
  panel->rectTransform()->Place({0.5f, 0.5f}, {900, 560});
  auto* back = panel->AddComponent<Image>();
  back->sprite = Resources::Load<Sprite>("Images/panel_back");
  back->type = Image::Type::Sliced;
  back->color = Style::PANEL;
  GameObject* label = scene.CreateUIObject("Text", panel->transform());
  label->rectTransform()->Stretch(80, 80, 80, 80);
  auto* text = label->AddComponent<Text>();
  text->fontSize = 56;
  scene.EndBuild();

  Utility::UpdateText(text, key, *locale);
  // The tables load on a worker thread, in real time; headless frames take next to none.
  for (int frame = 0; frame < 5000 && text->text.empty(); ++frame) {
    app.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (text->text.empty()) {
    Log::Error("tolvu-textshot: no text for {} in {}", key, locale->code);
    return 1;
  }
  app.RunFrame();
  SoftwareCanvas shot(SCREEN.x, SCREEN.y);
  if (!shot.ok()) return 1;
  shot.Render(scene);
  if (!shot.SavePng(argv[2])) return 1;
  Log::Info("{}: {}", locale->code, text->text);
  return 0;
}
