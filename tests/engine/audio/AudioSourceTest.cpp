/*
 * Drives audio sources through frames of fixed length and checks what reaches the current audio
 * device. The fixture writes and loads one short clip and installs a headless device that records
 * starts, volumes and open channels; the tests then compare that record with what the source says
 * of itself. Game time moves only when a test runs a frame, so the moment a clip ends can be
 * foretold exactly.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"
#include "support/WaveFile.h"

namespace {

using Engine::AudioSource;
using Engine::HeadlessAudioDevice;

// Frames of 0.1 s and a clip of 0.25 s, so a clip started before the first frame plays through
// the frames at 0.1 and 0.2 and has ended at 0.3.
class AudioSourcePlayback : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the application already knows the folder. The file
  // has to be written before the load looks for it.
  AudioSourcePlayback() {
    ::Test::WriteWave(dir / "Sounds/Quarter.wav", 44100, 11025);
    clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Quarter");
    Engine::AudioDevice::SetCurrent(&device);
  }
  // Runs before the members are destroyed, so the current device no longer points at the fixture's
  // own when that goes.
  ~AudioSourcePlayback() override { Engine::AudioDevice::SetCurrent(nullptr); }

  // The clip is set after the component has been added. Outside a build the tests that count
  // starts find their own Play calls and no others.
  AudioSource* MakeSource() {
    AudioSource* source = app.scene().CreateGameObject("Sound")->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
  }

  // The entry at index i is the state after i + 1 frames.
  std::vector<bool> PlayingOverFrames(const AudioSource* source, int frames) {
    std::vector<bool> playing;
    for (int i = 0; i < frames; ++i) {
      app.RunFrame();
      playing.push_back(source->isPlaying());
    }
    return playing;
  }

  ::Test::TempDir dir;
  const Engine::AudioClip* clip = nullptr;
  HeadlessAudioDevice device;
  Engine::HeadlessBackend backend{{.frameTime = 0.1}};
  Engine::Application app{backend, ::Test::RunWithAssets(dir.path())};
};

TEST_F(AudioSourcePlayback, AClipPlaysForItsLengthInGameTime) {
  AudioSource* source = MakeSource();
  source->playOnAwake = false;
  source->volume(0.6f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(PlayingOverFrames(source, 3), (std::vector<bool>{true, true, false}));

  ASSERT_EQ(device.started().size(), 1u);
  // The volume was set before Play, so the start itself carries 0.6 and no later change is needed.
  // The first channel has number 0.
  EXPECT_EQ(device.started()[0], (HeadlessAudioDevice::Start{0, "Sounds/Quarter", 0.6f, false, 0.0}));
}

TEST_F(AudioSourcePlayback, ALoopingClipPlaysUntilStopped) {
  AudioSource* source = MakeSource();
  source->loop = true;
  source->Play();
  // Five frames are 0.5 s, twice the length of the clip.
  EXPECT_EQ(PlayingOverFrames(source, 5), std::vector<bool>(5, true));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourcePlayback, PlayAgainRestartsTheClipFromItsBeginning) {
  AudioSource* source = MakeSource();
  source->Play();
  app.RunFrames(2);  // 0.2 s in, 0.05 s left
  source->Play();
  // The restart gives the clip its full 0.25 s again, so it ends at the third frame. Had Play left
  // the running clip alone, its last 0.05 s would be over by the first.
  EXPECT_EQ(PlayingOverFrames(source, 3), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(device.StartedClips(), (std::vector<std::string>{"Sounds/Quarter", "Sounds/Quarter"}));
}

TEST_F(AudioSourcePlayback, VolumeReachesWhatIsPlayingAndIsClamped) {
  AudioSource* source = MakeSource();
  source->loop = true;
  source->Play();
  // The channel number comes from the record of the start, so the volume can be read on the device
  // as well as on the source.
  const int channel = device.started().at(0).channel;
  source->volume(0.0f);
  EXPECT_FLOAT_EQ(device.Volume(channel), 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "a silenced clip still plays";
  source->volume(3.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_FLOAT_EQ(device.Volume(channel), 1.0f);
}

TEST_F(AudioSourcePlayback, WithoutAClipNothingPlays) {
  AudioSource* source = MakeSource();
  source->Play();
  source->clip = nullptr;
  // Play without a clip ends what was playing and adds no start. No frame runs in this test, so
  // the silence cannot come from the clip running out.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device.started().size(), 1u);
}

TEST_F(AudioSourcePlayback, PlayOnAwakeStartsTheClipAndDisablingSilencesIt) {
  // During a build the clip can be set before the source wakes, so playOnAwake finds it when
  // EndBuild is called.
  app.scene().BeginBuild();
  AudioSource* source = MakeSource();
  app.scene().EndBuild();
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourcePlayback, EachSourceHasItsOwnChannelGivenBackWhenItIsDestroyed) {
  AudioSource* first = MakeSource();
  AudioSource* second = MakeSource();
  first->Play();
  second->Play();
  EXPECT_EQ(device.openChannels(), 2);
  EXPECT_NE(device.started()[0].channel, device.started()[1].channel);
  app.scene().Destroy(first->gameObject());
  // The channel is counted only after a frame, which gives the destruction time to take effect.
  app.RunFrame();
  EXPECT_EQ(device.openChannels(), 1);
  EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioSourcePlayback, ASourceMovesToANewlyInstalledDevice) {
  AudioSource* source = MakeSource();
  source->loop = true;
  source->Play();
  HeadlessAudioDevice other;
  Engine::AudioDevice::SetCurrent(&other);
  EXPECT_FALSE(source->isPlaying()) << "the new device plays nothing yet";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(other.StartedClips(), std::vector<std::string>{"Sounds/Quarter"});
  // The other device is local and goes at the end of this test, before the fixture. The source is
  // therefore moved off it and destroyed while both devices still exist.
  Engine::AudioDevice::SetCurrent(&device);
  app.scene().Destroy(source->gameObject());
  app.RunFrame();
}

TEST_F(AudioSourcePlayback, TheHeadlessRecordKeepsTheLatestStartsOfALongRun) {
  AudioSource* source = MakeSource();
  for (std::size_t i = 0; i < HeadlessAudioDevice::MAX_RECORDED; ++i) source->Play();
  EXPECT_EQ(device.started().size(), HeadlessAudioDevice::MAX_RECORDED);
  source->volume(0.25f);
  source->Play();
  // One start beyond the limit drops the older half before it is added: with a limit of 8, the
  // ninth start would leave 4 + 1 = 5. The newest stays at the back.
  EXPECT_EQ(device.started().size(), HeadlessAudioDevice::MAX_RECORDED / 2 + 1);
  EXPECT_EQ(device.started().back().volume, 0.25f);
}

}  // namespace
