#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/SettingsStore.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"
#include "support/WaveFile.h"
#include "zv/audio/AudioController.h"

namespace {

using Engine::LogLevel;
using Engine::LogLine;
using ZV::Audio::AudioController;

// A controller in a scene of 0.1 s frames, with sounds of known length in a temporary asset
// folder: "Short" plays 0.1 s, "Long" 1 s.
class SoundChannels : public ::testing::Test {
 protected:
  SoundChannels() {
    ::Test::WriteWave(assets / "Sounds/Short.wav", 44100, 4410);
    ::Test::WriteWave(assets / "Sounds/Long.wav", 44100, 44100);
    Engine::AudioDevice::SetCurrent(&device);
  }
  ~SoundChannels() override { Engine::AudioDevice::SetCurrent(nullptr); }

  // Builds the controller and runs the first frame, so its set-up and start have both run.
  AudioController* Start() {
    controller = AudioController::Instance();
    controller->RegisterSoundEffect("short", "Sounds/Short");
    controller->RegisterSoundEffect("long", "Sounds/Long");
    app.RunFrame();
    log.Clear();
    return controller;
  }

  std::vector<Engine::AudioSource*> AllChannels() const {
    std::vector<Engine::AudioSource*> all{controller->audioSourceAmbient.get()};
    for (const auto& source : controller->audioSources) all.push_back(source.get());
    return all;
  }

  std::vector<float> Volumes() const {
    std::vector<float> volumes;
    for (const Engine::AudioSource* source : AllChannels()) volumes.push_back(source->volume());
    return volumes;
  }

  std::vector<bool> EffectChannelsPlaying() const {
    std::vector<bool> playing;
    for (const auto& source : controller->audioSources) playing.push_back(source->isPlaying());
    return playing;
  }

  static Engine::ApplicationConfig Run(const ::Test::ScopedAppFolders& folders, const ::Test::TempDir& assets) {
    Engine::ApplicationConfig run = folders.config();
    run.assetRoot = assets.path();
    return run;
  }

  ::Test::ScopedAppFolders folders;
  ::Test::TempDir assets;
  Engine::HeadlessAudioDevice device;
  Engine::HeadlessBackend backend{{.frameTime = 0.1}};
  Engine::Application app{backend, Run(folders, assets)};
  Engine::LogCapture log;
  AudioController* controller = nullptr;
};

TEST_F(SoundChannels, SetUpMakesOneAmbientAndFourEffectChannelsOnItsOwnObject) {
  Start();
  std::vector<Engine::AudioSource*> onObject;
  for (const auto& component : controller->gameObject()->components())
    if (auto* source = dynamic_cast<Engine::AudioSource*>(component.get())) onObject.push_back(source);
  EXPECT_EQ(onObject, AllChannels());
  ASSERT_EQ(controller->audioSources.size(), 4u);
  for (const Engine::AudioSource* source : onObject) EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.6f));
  EXPECT_TRUE(device.started().empty()) << "no channel starts by itself";
}

TEST_F(SoundChannels, FiveEffectsInOneFrameFillTheFourChannelsInOrderAndDropTheFifth) {
  Start();
  for (const char* name : {"long", "long", "short", "long", "short"}) controller->PlaySoundEffect(name);

  EXPECT_EQ(EffectChannelsPlaying(), std::vector<bool>(4, true));
  std::vector<std::string> clipsByChannel;
  for (const auto& source : controller->audioSources) clipsByChannel.push_back(source->clip->name());
  EXPECT_EQ(clipsByChannel, (std::vector<std::string>{"Sounds/Long", "Sounds/Long", "Sounds/Short", "Sounds/Long"}));
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying());
  EXPECT_EQ(device.started().size(), 4u);
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Warning, "[ZV] No free audio source for <short>"}}));
}

TEST_F(SoundChannels, AnEffectGoesToTheFirstChannelThatHasFinished) {
  Start();
  for (const char* name : {"short", "long", "long", "long"}) controller->PlaySoundEffect(name);
  app.RunFrames(2);
  EXPECT_EQ(EffectChannelsPlaying(), (std::vector<bool>{false, true, true, true}));

  controller->PlaySoundEffect("long");
  EXPECT_EQ(EffectChannelsPlaying(), std::vector<bool>(4, true));
  EXPECT_EQ(controller->audioSources[0]->clip->name(), "Sounds/Long");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundChannels, AnUnregisteredNameIsAnErrorAndPlaysNothing) {
  Start();
  controller->PlaySoundEffect("soundMissing");
  controller->PlaySoundAmbient("long");  // registered as an effect, not as an ambient loop
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Error, "[ZV] Sound Effect <soundMissing> is not registered"},
                                               {LogLevel::Error, "[ZV] Sound Ambient <long> is not registered"}}));
  EXPECT_TRUE(device.started().empty());
}

TEST_F(SoundChannels, ToggleTwiceSwitchesOffAndBackOnAndWritesTheSettingEachTime) {
  Start();
  controller->PlaySoundEffect("long");
  const std::filesystem::path file = Engine::SettingsStore::Main().path();

  controller->ToggleSound();
  EXPECT_TRUE(controller->isMute());
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("soundOn", -1), 0);
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.0f));
  EXPECT_TRUE(controller->audioSources[0]->isPlaying()) << "what plays is silenced, not stopped";
  controller->PlaySoundEffect("short");
  EXPECT_EQ(device.started().size(), 1u) << "nothing new starts while muted";

  controller->ToggleSound();
  EXPECT_FALSE(controller->isMute());
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("soundOn", -1), 1);
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.6f));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundChannels, AfterARestartWithSoundOffTheChannelsAreAtFullVolumeButNothingStarts) {
  Engine::SettingsStore::Main().SetInt("soundOn", 0);
  Start();
  EXPECT_TRUE(controller->isMute());
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.6f));
  controller->PlaySoundEffect("short");
  controller->PlaySoundAmbient("short");  // not registered: the error comes before the mute test
  controller->RegisterSoundAmbient("hum", "Sounds/Long");
  controller->PlaySoundAmbient("hum");
  EXPECT_TRUE(device.started().empty());
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"[ZV] Sound Ambient <short> is not registered"});
}

TEST_F(SoundChannels, TheAmbientLoopRunsOnWhenAskedForAgain) {
  Start();
  controller->RegisterSoundAmbient("hum", "Sounds/Short");
  controller->RegisterSoundAmbient("wind", "Sounds/Long");
  controller->PlaySoundAmbient("hum");
  app.RunFrames(5);
  controller->PlaySoundAmbient("hum");
  EXPECT_TRUE(controller->audioSourceAmbient->isPlaying());
  EXPECT_TRUE(controller->audioSourceAmbient->loop);
  controller->PlaySoundAmbient("wind");
  EXPECT_EQ(device.StartedClips(), (std::vector<std::string>{"Sounds/Short", "Sounds/Long"}));
  EXPECT_EQ(EffectChannelsPlaying(), std::vector<bool>(4, false));
}

TEST_F(SoundChannels, ARegisteredNameIsOverwrittenAndAPathWithoutASoundPlaysNothing) {
  Start();
  controller->RegisterSoundEffect("short", "Sounds/Long");
  controller->PlaySoundEffect("short");
  EXPECT_EQ(device.StartedClips(), std::vector<std::string>{"Sounds/Long"});

  controller->RegisterSoundEffect("ghost", "Sounds/Ghost");
  ASSERT_TRUE(controller->listEffect.contains("ghost"));
  EXPECT_EQ(controller->listEffect.at("ghost"), nullptr);
  log.Clear();
  controller->PlaySoundEffect("ghost");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(device.started().size(), 1u);
}

TEST_F(SoundChannels, ToggleBeforeTheChannelsExistIsReported) {
  app.scene().BeginBuild();
  controller = app.scene().CreateGameObject("Audio")->AddComponent<AudioController>();
  controller->ToggleSound();
  app.scene().EndBuild();
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{{LogLevel::Error, "Audio Controller Instance should be called to register game sounds"}}));
  EXPECT_TRUE(controller->isMute()) << "the switch itself still flips";
}

}  // namespace
