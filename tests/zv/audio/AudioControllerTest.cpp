/*
 * Tests AudioController against a headless audio device that records what it is asked to play. The
 * fixture writes wave files of known length and makes the device current; a test then builds the
 * controller, mostly through Start, calls it and steps frames, reading the channels from the
 * controller, the started clips from the device and the messages from the log. The sound and music
 * switches are also read back from the settings file. The last test does this set-up by hand, with
 * a device that plays nothing until it is opened.
 */
#include <gtest/gtest.h>

#include <cmath>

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
  // At 44100 Hz, 4410 sample frames last 0.1 s and 44100 last 1 s. This body runs after the
  // members are built, app included, so the files appear once the Application already has its
  // asset folder, but before Start registers a clip.
  SoundChannels() {
    ::Test::WriteWave(assets / "Sounds/Short.wav", 44100, 4410);
    ::Test::WriteWave(assets / "Sounds/Long.wav", 44100, 44100);
    Engine::AudioDevice::SetCurrent(&device);
  }
  // Runs before the members are destroyed, so the current device is cleared while device still
  // exists.
  ~SoundChannels() override { Engine::AudioDevice::SetCurrent(nullptr); }

  // Builds the controller and runs the first frame, so its set-up and start have both run.
  AudioController* Start() {
    controller = AudioController::Instance();
    controller->RegisterSoundEffect("short", "Sounds/Short");
    controller->RegisterSoundEffect("long", "Sounds/Long");
    app.RunFrame();
    // Drops what the set-up logged, so a test that compares the whole log sees only its own steps.
    log.Clear();
    return controller;
  }

  // The ambient comes first and the effect channels follow in their own order, so with four of
  // those the list has five entries.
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

  // Leaves the ambient out: entry k belongs to audioSources[k].
  std::vector<bool> EffectChannelsPlaying() const {
    std::vector<bool> playing;
    for (const auto& source : controller->audioSources) playing.push_back(source->isPlaying());
    return playing;
  }

  // Static because it is called while app is still being initialised; folders and assets are
  // declared above app, so both are ready by then.
  static Engine::ApplicationConfig Run(const ::Test::ScopedAppFolders& folders, const ::Test::TempDir& assets) {
    Engine::ApplicationConfig run = folders.config();
    run.assetRoot = assets.path();
    return run;
  }

  ::Test::ScopedAppFolders folders;
  ::Test::TempDir assets;
  // Declared before app, so the Application and its sources are destroyed while the device is
  // still there.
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
  // Equal lists show that the object holds no source beyond the controller's and that the ambient
  // was added first.
  EXPECT_EQ(onObject, AllChannels());
  ASSERT_EQ(controller->audioSources.size(), 4u);
  for (const Engine::AudioSource* source : onObject) EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.6f));
  EXPECT_TRUE(device.started().empty()) << "no channel starts by itself";
}

// No frame runs between the five calls, so no channel can finish in the meantime: the first four
// take channels 0 to 3, and the last one, a "short", finds none free and leaves only a warning.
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
  // Two frames are 0.2 s: enough for the 0.1 s sound in channel 0 to end, while the 1 s sounds in
  // the others play on.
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
  // Flush brings the store's values to disk, so the second SettingsStore, opened on the same path,
  // reads the file. Its default of -1 tells a missing key from a stored 0.
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("soundOn", -1), 0);
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.0f));
  EXPECT_TRUE(controller->audioSources[0]->isPlaying()) << "what plays is silenced, not stopped";
  controller->PlaySoundEffect("short");
  // The one start counted is the "long" from before the switch.
  EXPECT_EQ(device.started().size(), 1u) << "nothing new starts while muted";

  controller->ToggleSound();
  EXPECT_FALSE(controller->isMute());
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("soundOn", -1), 1);
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.6f));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundChannels, AfterARestartWithSoundOffTheChannelsAreAtFullVolumeButNothingStarts) {
  // Set before Start, so the controller is built with sound already off. Volumes drop to 0 when
  // ToggleSound switches off, which does not happen here; the channels stay at 0.6, and it is the
  // play calls that have to keep quiet.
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
  // Five frames are 0.5 s, five times the length of this clip, so it can still be playing only as
  // a loop.
  app.RunFrames(5);
  controller->PlaySoundAmbient("hum");
  EXPECT_TRUE(controller->audioSourceAmbient->isPlaying());
  EXPECT_TRUE(controller->audioSourceAmbient->loop);
  controller->PlaySoundAmbient("wind");
  // "hum" was asked for twice but started once: asking for the running loop leaves it alone, and a
  // different clip replaces it.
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
  // A name whose sound is not found is still registered, with a null clip, so playing it does not
  // count as an unregistered name and logs no error.
  EXPECT_EQ(controller->listEffect.at("ghost"), nullptr);
  log.Clear();
  controller->PlaySoundEffect("ghost");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(device.started().size(), 1u);
}

TEST_F(SoundChannels, ToggleBeforeTheChannelsExistIsReported) {
  // Until EndBuild the new component's channels have not been made, which is the state ToggleSound
  // has to cope with here. Start is not used, as it would run a frame first.
  app.scene().BeginBuild();
  controller = app.scene().CreateGameObject("Audio")->AddComponent<AudioController>();
  controller->ToggleSound();
  app.scene().EndBuild();
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{{LogLevel::Error, "Audio Controller Instance should be called to register game sounds"}}));
  EXPECT_TRUE(controller->isMute()) << "the switch itself still flips";
}

// What the ambient channel did, as "start <clip>" and "stop <clip>" in order.
std::vector<std::string> AmbientChanges(const Engine::HeadlessAudioDevice& device) {
  // The loop flag is what tells the ambient's changes from those of the effects.
  std::vector<std::string> changes;
  for (const auto& change : device.changes())
    if (change.loop) changes.push_back((change.stop ? "stop " : "start ") + std::string(change.clip));
  return changes;
}

TEST_F(SoundChannels, MusicSoundsOnlyWithSoundAndMusicOnAndTheLoopAskedForComesBackWithThem) {
  Start();
  controller->RegisterSoundAmbient("hum", "Sounds/Short");
  controller->RegisterSoundAmbient("wind", "Sounds/Long");
  const std::filesystem::path file = Engine::SettingsStore::Main().path();
  EXPECT_TRUE(controller->isMusicOn()) << "absent counts as on";
  controller->PlaySoundAmbient("hum");

  controller->ToggleMusic();
  EXPECT_FALSE(controller->isMusicOn());
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("musicOn", -1), 0) << "written at once";
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying());
  // The request replaces "hum" as the loop to come back to, so the next ToggleMusic starts
  // Sounds/Long and not Sounds/Short.
  controller->PlaySoundAmbient("wind");  // the play screen's music, asked for while music is off
  app.RunFrames(3);
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying());
  controller->ToggleMusic();
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetInt("musicOn", -1), 1);

  controller->ToggleSound();
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying()) << "no music without sound";
  // Two flips leave music on, as it was; passing through off and on again must not start the loop
  // while sound is off.
  controller->ToggleMusic();
  controller->ToggleMusic();
  app.RunFrames(3);
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying());
  controller->ToggleSound();
  EXPECT_TRUE(controller->audioSourceAmbient->isPlaying());

  controller->PauseSoundAmbient(true);
  app.RunFrames(3);
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying()) << "held while a video plays";
  controller->PauseSoundAmbient(false);
  controller->StopSoundAmbient();
  // Were the loop still remembered after the stop, switching sound off and on would add another
  // start to the list below.
  controller->ToggleSound();
  controller->ToggleSound();
  // In order: "hum" starts, music off stops it, music on starts "wind", sound off stops it, sound
  // on starts it, the pause stops it, its end starts it again and StopSoundAmbient stops it for
  // good.
  EXPECT_EQ(
      AmbientChanges(device),
      (std::vector<std::string>{"start Sounds/Short", "stop Sounds/Short", "start Sounds/Long", "stop Sounds/Long",
                                "start Sounds/Long", "stop Sounds/Long", "start Sounds/Long", "stop Sounds/Long"}))
      << "a stopped loop is not asked for any more";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundChannels, TheAmbientStepsBackWhileAnEffectPlaysAndComesUpAfterIt) {
  Start();
  controller->RegisterSoundAmbient("hum", "Sounds/Long");
  controller->PlaySoundAmbient("hum");
  controller->PlaySoundEffect("long");  // 1 s, ten frames
  std::vector<float> volumes;
  // volumes[k] is the level after k + 1 frames of 0.1 s. The effect lasts about 1 s, so index 8
  // (0.9 s) is still inside it, index 11 (1.2 s) is on the way up and index 15 (1.6 s) is back at
  // full volume.
  for (int frame = 0; frame < 16; ++frame) {
    app.RunFrame();
    volumes.push_back(controller->audioSourceAmbient->volume());
    if (frame == 12) {
      // Frame 12 ends at 1.3 s, after the effect is over, so only the rising ambient can still
      // need frames.
      EXPECT_EQ(controller->IdleFor(), 0) << "frames keep coming while the music comes up";
    }
  }
  const float low = AudioController::VOLUME_ON * AudioController::AMBIENT_DUCKED;
  EXPECT_FLOAT_EQ(volumes[0], low) << "down within a frame of 0.1 s";
  EXPECT_FLOAT_EQ(volumes[8], low) << "and down while the effect lasts";
  // After the first drop the level may hold or rise, but not fall again.
  for (std::size_t k = 1; k < volumes.size(); ++k) EXPECT_GE(volumes[k], volumes[k - 1]);
  EXPECT_GT(volumes[11], low);
  EXPECT_LT(volumes[11], AudioController::VOLUME_ON) << "up gently, not in a step";
  EXPECT_FLOAT_EQ(volumes.back(), AudioController::VOLUME_ON);
  EXPECT_TRUE(std::isinf(controller->IdleFor())) << "a page may idle once the music is back up";
  EXPECT_EQ(controller->audioSources[0]->volume(), AudioController::VOLUME_ON) << "the effects keep theirs";

  // The second effect is 0.2 s in when sound goes off and on, and 0.3 s in at the check. Switching
  // on again must therefore bring the ambient back to the lowered level, not to VOLUME_ON.
  controller->PlaySoundEffect("long");
  app.RunFrames(2);
  controller->ToggleSound();
  controller->ToggleSound();
  app.RunFrame();
  EXPECT_FLOAT_EQ(controller->audioSourceAmbient->volume(), low) << "the switch keeps the ambient under the effect";
}

// A device that plays nothing until it has opened, as a sound card still opening or a browser page
// before the player's first touch.
class LateDevice : public Engine::HeadlessAudioDevice {
 public:
  bool open = false;
  // While closed, the call is dropped before the base class sees it, so nothing is recorded as
  // started and the source does not count as playing.
  void Play(int channel, const Engine::AudioClip& clip, float volume, bool loop) override {
    if (open) HeadlessAudioDevice::Play(channel, clip, volume, loop);
  }
};

// PlaySoundAmbient is called once, while the device is closed; the start that follows has to come
// from the controller trying again during a later frame.
TEST(AmbientLoop, ALoopTheDeviceCouldNotStartYetStartsOnceItCan) {
  ::Test::ScopedAppFolders folders;
  ::Test::TempDir assets;
  ::Test::WriteWave(assets / "Sounds/Long.wav", 44100, 44100);
  Engine::ApplicationConfig run = folders.config();
  run.assetRoot = assets.path();
  LateDevice device;
  Engine::HeadlessBackend backend{{.frameTime = 0.1}};
  Engine::Application app{backend, run};
  // Made current before the controller is built and asked to play.
  Engine::AudioDevice::SetCurrent(&device);
  AudioController* controller = AudioController::Instance();
  controller->RegisterSoundAmbient("hum", "Sounds/Long");
  app.RunFrame();
  controller->PlaySoundAmbient("hum");
  app.RunFrames(3);
  EXPECT_FALSE(controller->audioSourceAmbient->isPlaying());
  device.open = true;
  // A single frame after opening has to be enough.
  app.RunFrame();
  EXPECT_TRUE(controller->audioSourceAmbient->isPlaying());
  EXPECT_EQ(device.StartedClips(), std::vector<std::string>{"Sounds/Long"});
  // 20 frames are 2 s, twice the clip's length, so a controller that started the loop again on
  // each pass or frame would raise the count.
  app.RunFrames(20);
  EXPECT_EQ(device.started().size(), 1u) << "a loop that plays is left alone";
  // device is a local, so the current device has to be cleared before it goes out of scope. The
  // checks above are all EXPECT, which does not return early and skip this line.
  Engine::AudioDevice::SetCurrent(nullptr);
}

}  // namespace
