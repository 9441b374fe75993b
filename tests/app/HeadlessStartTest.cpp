#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/MainScene.h"
#include "app/ScriptPlayer.h"
#include "engine/Application.h"
#include "engine/BackgroundWork.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"

// Headless game time races ahead of the wall clock, so tables read late on the loading thread used
// to leave the first frames (and, on a busy machine, some screenshots) without their texts. Here the
// shared workers are busy for a wall-clock second when the scene starts the loading: the first frame
// still shows the menu's captions.
TEST(HeadlessStart, TheFirstFrameShowsTheTextsHoweverBusyTheWorkersThatReadTheTablesAre) {
  const ::Test::TempDir folder;
  Engine::HeadlessBackend backend({{540, 960}, {}, 1.0 / 60});
  Engine::Application app(backend, ::Test::RunConfig(folder.path()));
  Engine::SettingsStore::Main().SetString(Engine::LocalizationSettings::SELECTED_LOCALE_KEY, "en");
  // As many jobs as the shared pool has threads at most, each holding one for a second.
  std::vector<std::future<void>> busy;
  for (int i = 0; i < 4; ++i)
    busy.push_back(Engine::RunInBackground([] { std::this_thread::sleep_for(std::chrono::seconds(1)); }));
  BuildHeadlessScene(app.scene());
  app.RunFrame();
  const Engine::GameObject* unlock = ScriptPlayer::Find(app.scene(), "Unlock");  // the next chapter's
  ASSERT_NE(unlock, nullptr);
  EXPECT_EQ(unlock->GetComponent<Engine::Text>()->text, "Unlock");
  for (std::future<void>& job : busy) job.wait();
}

// Two runs side by side, each as a player's script or as the screens tool, draw the same bytes:
// the tool keeps its files in a folder of its own and draws the banner as the game does.
TEST(HeadlessStart, TwoRunsAtOnceDrawTheSamePictures) {
  const ::Test::TempDir folder;
  const std::string bin = TOLVU_BIN_DIR;
  for (const char* run : {"1", "2"})
    std::ofstream(folder / (std::string("steps") + run + ".txt"))
        << "tap ButtonChangeLanguage\nwait 1\nshot " << (folder / (std::string("lang") + run + ".png")).string()
        << "\nquit\n";
  // Each command is run twice at once, with the run's number as $1.
  const std::string game = "LANGUAGE=zh " + bin + "/tolvu --headless --window 540x960 --assets " +
                           TOLVU_TEST_ASSET_DIR + " --data-dir " + folder.path().string() + "/d$1 --config-dir " +
                           folder.path().string() + "/c$1 --script " + folder.path().string() + "/steps$1.txt";
  const std::string screens = bin + "/tolvu-screens az 540x960 " + folder.path().string() + "/screens$1";
  for (const std::string& command : {game, screens}) {
    const std::string both =
        "run() { " + command + " >/dev/null; }; run 1 & first=$!; run 2; second=$?; wait $first && exit $second";
    const ::Test::ChildProcess::Result run = ::Test::ChildProcess::Run({"/bin/sh", "-c", both});
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.err;
  }
  const std::vector<std::uint8_t> language = ::Test::ReadBytes(folder / "lang1.png");
  EXPECT_FALSE(language.empty());
  EXPECT_EQ(language, ::Test::ReadBytes(folder / "lang2.png"));
  for (const char* screen : {"menu", "level_result", "retry", "need_nuts", "flight"}) {
    const std::string file = std::string(screen) + ".png";
    const std::vector<std::uint8_t> first = ::Test::ReadBytes(folder / "screens1" / file);
    EXPECT_FALSE(first.empty()) << file;
    EXPECT_EQ(first, ::Test::ReadBytes(folder / "screens2" / file)) << file;
  }
  // The banner's card at the top of the menu, where the screen's background would be without it.
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load((folder / "screens1" / "menu.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  const auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_NE(at(60, 37), at(10, 37)) << "the banner's card, beside the bare background";
  stbi_image_free(pixels);
}
