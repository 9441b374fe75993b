/*
 * Runs the audio and language setup in a headless application and checks that a sound reaches the
 * device and a title arrives in the stored locale. The order matters: the locale is stored and the
 * device installed before the scene is built, and the string table is loaded before the frame that
 * is checked.
 */
#include <gtest/gtest.h>

#include "app/AudioAndLanguage.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationPump.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "support/ScopedAppFolders.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/language/Localization.h"

namespace {

TEST(AudioAndLanguage, SoundsPlayOnTheSceneControllerAndTextsArriveInTheStoredLocale) {
  ::Test::ScopedAppFolders folders;
  // Declared before the application, so it is destroyed after it.
  Engine::HeadlessAudioDevice device;
  Engine::HeadlessBackend backend;
  Engine::Application app{backend, folders.config()};
  Engine::SettingsStore::Main().SetString(Engine::LocalizationSettings::SELECTED_LOCALE_KEY, "tr");
  Engine::AudioDevice::SetCurrent(&device);
  Engine::LogCapture log;

  Engine::Scene& scene = app.scene();
  scene.BeginBuild();
  scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
  BuildAudioAndLanguage(scene, *scene.CreateGameObject("GameProgress")->AddComponent<ZV::Progress::GameProgress>());
  Engine::Text* title = scene.CreateUIObject("Title")->AddComponent<Engine::Text>();
  scene.EndBuild();
  Utility::UpdateText(title, TextType::TITLE_WIN);
  // Without this wait the frame below could run before the background thread has loaded the
  // strings, and the title check would depend on timing.
  Engine::LocalizationSettings::StringDatabase().WaitForLoadingThread();
  app.RunFrame();

  EXPECT_EQ(AudioManager::Instance()->ac.get(),
            scene.Find("AudioController")->GetComponent<ZV::Audio::AudioController>());
  AudioManager::Instance()->playWon();
  EXPECT_EQ(device.StartedClips(), std::vector<std::string>{"Sounds/WonGame"});

  EXPECT_EQ(Engine::LocalizationSettings::SelectedLocale().code, "tr");
  EXPECT_EQ(title->text, "Bölüm tamamlandı!");
  EXPECT_EQ(scene.FindObjectsOfType<Engine::LocalizationPump>().size(), 1u);
  // This language is kept apart from the selected locale, which stays "tr".
  EXPECT_EQ(
      *ZV::Progress::GameProgress::Instance()->data.stringValues.Find(ZV::Multilanguage::Localization::LANGUAGE_KEY),
      "en")
      << "the registry's start stores its one language";
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_EQ(log.Count("rror"), 0) << log.Texts().front();
}

}  // namespace
