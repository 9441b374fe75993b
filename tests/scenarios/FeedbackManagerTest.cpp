/*
 * Checks when the game asks the player for a rating and that the answer outlives a restart. A
 * GameRun is one start of the full application on a test's folder; the first run sits in an inner
 * scope so that it is destroyed before the second one opens the same folder. What the second run
 * knows about earlier requests therefore comes from saved progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "game/feedback/FeedbackManager.h"
#include "game/progress/ProgressManager.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"
#include "zv/events/EventManager.h"
#include "zv/rating/EventType.h"
#include "zv/rating/Feedback.h"

using namespace Engine;

namespace {

// One start of the game on the folder of a test; a later run on the same folder is a restart.
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& folder) {
    Log::SetConsoleLevel(LogLevel::Warning);
    _app = std::make_unique<Application>(_backend, ::Test::RunConfig(folder));
    // The locale is fixed before the scene is built, so the scene starts in English whatever the
    // machine's language.
    SettingsStore::Main().SetString(LocalizationSettings::SELECTED_LOCALE_KEY, "en");
    AudioDevice::SetCurrent(&_audio);
    BuildMainScene(_app->scene());
    _app->RunFrame();
  }

  // The checks, from the next one on, that opened the panels; each opening is closed at once.
  std::vector<int> Checks(int count) {
    // Holds positions counted from 1 within this call, not over the life of the game.
    std::vector<int> opened;
    GameObject* panels = ZV::Rate::Feedback::Instance()->mainContainer;
    for (int check = 1; check <= count; ++check) {
      FeedbackManager::Instance()->CheckRateRequest();
      if (panels->activeSelf()) opened.push_back(check);
      // Closing the container directly presses no button, so no answer is given, and the next
      // opening can be told from this one.
      panels->SetActive(false);
      _app->RunFrame();
    }
    return opened;
  }

  LogCapture log;

 private:
  HeadlessAudioDevice _audio;
  HeadlessBackend _backend;
  // Declared last and so destroyed first, while the backend and audio device it was given still
  // exist.
  std::unique_ptr<Application> _app;
};

TEST(FeedbackManager, AsksAtTheFourthSeventhAndTenthCheckAndFromTheThirteenthInTheNextRun) {
  const ::Test::TempDir folder;
  {
    GameRun first(folder.path());
    EXPECT_EQ(first.Checks(10), (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(ProgressManager::Instance()->rateRequestAskCount(), 3);
  }
  GameRun second(folder.path());
  EXPECT_EQ(ProgressManager::Instance()->rateRequestAskCount(), 3) << "the count was saved";
  // The results fit a request at check 4 + 3 × requests already made, with checks counted anew in
  // each run: 0 gives 4, 2 gives 10, and the saved 3 gives 13.
  EXPECT_EQ(second.Checks(16), (std::vector<int>{13, 16}));
  EXPECT_EQ(second.log.Count("Player has rated the game before"), 0);
}

TEST(FeedbackManager, OnceThePlayerRatedItNeverAsksAgainAndSaysSo) {
  const ::Test::TempDir folder;
  {
    GameRun first(folder.path());
    EXPECT_EQ(first.Checks(4), std::vector<int>{4});
    // Sends the event directly instead of going through the rate panel.
    ZV::Events::EventManager::TriggerEvent(ZV::Rate::EventType::RATE_COMPLETED);
  }
  GameRun second(folder.path());
  EXPECT_TRUE(ProgressManager::Instance()->rateRequestConfirmed()) << "the rating was saved";
  EXPECT_TRUE(second.Checks(10).empty());
  // The message is logged at each of the ten checks, while the request count stays at the 1 from
  // the first run.
  EXPECT_EQ(second.log.Count("Player has rated the game before"), 10);
  EXPECT_EQ(ProgressManager::Instance()->rateRequestAskCount(), 1);
}

}  // namespace
