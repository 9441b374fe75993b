#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/screens/HelpVideo.h"
#include "support/GameHarness.h"
#include "support/RunConfig.h"

namespace {

// The test sound; a clip stays loaded after the run that loaded it.
const Engine::AudioClip* TestClip() {
  Engine::HeadlessBackend backend;
  Engine::Application app(backend, ::Test::RunConfig());
  return Engine::Resources::Load<Engine::AudioClip>("Sounds/ButtonBlip");
}

// SDL's dummy driver plays to nowhere in real time, so the mixer behaves as on a sound card.
class SdlAudio : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = Engine::SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    clip = TestClip();
    ASSERT_NE(clip, nullptr);
  }
  void TearDown() override {
    device.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::unsetenv("SDL_AUDIODRIVER");
  }

  std::unique_ptr<Engine::SdlAudioDevice> device;
  const Engine::AudioClip* clip = nullptr;
};

TEST_F(SdlAudio, ChannelsPlayStopLoopAndAreHandedOutAgain) {
  const int first = device->OpenChannel();
  const int second = device->OpenChannel();
  EXPECT_NE(first, second);
  EXPECT_FALSE(device->IsPlaying(first));

  device->Play(first, *clip, 0, false);
  EXPECT_TRUE(device->IsPlaying(first)) << "a clip at volume 0 still plays";
  EXPECT_FALSE(device->IsPlaying(second));
  device->Stop(first);
  EXPECT_FALSE(device->IsPlaying(first));

  device->Play(second, *clip, 1, true);
  device->SetVolume(second, 0.5f);
  EXPECT_TRUE(device->IsPlaying(second));
  device->CloseChannel(second);
  EXPECT_FALSE(device->IsPlaying(second));
  EXPECT_EQ(device->OpenChannel(), second);

  // More channels than the mixer starts with.
  for (int i = 0; i < 40; ++i) device->Play(device->OpenChannel(), *clip, 1, true);
  EXPECT_TRUE(device->IsPlaying(first + 40));
}

TEST_F(SdlAudio, AShortClipEndsByItself) {
  const int channel = device->OpenChannel();
  device->Play(channel, *clip, 1, false);
  ASSERT_LT(clip->length(), 1.0);
  // The mixer runs on the device's clock; the deadline only bounds a device that never plays.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->IsPlaying(channel) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->IsPlaying(channel));
}

TEST(SdlAudioMissing, NoSoundDeviceSaysTheGameRunsSilent) {
  ::setenv("SDL_AUDIODRIVER", "none-such", 1);
  Engine::LogCapture log;
  EXPECT_EQ(Engine::SdlAudioDevice::Open(), nullptr);
  EXPECT_EQ(log.Count("Audio: no sound device"), 1);
  EXPECT_EQ(log.Count("the game runs silent"), 1);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// Waits for the worker of a device started in the background; the deadline only bounds a broken one.
void WaitUntilSettled(const Engine::SdlAudioDevice& device) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!device.settled() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A device started in the background on the SDL audio driver a test names.
class SdlAudioInBackground : public testing::Test {
 protected:
  void SetUp() override {
    clip = TestClip();
    ASSERT_NE(clip, nullptr);
  }
  void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
  static std::unique_ptr<Engine::SdlAudioDevice> Start(const char* driver) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    return Engine::SdlAudioDevice::Start();
  }

  const Engine::AudioClip* clip = nullptr;
};

}  // namespace

TEST_F(SdlAudioInBackground, ChannelsComeAtOnceAndSoundsPlayOnceTheCardIsOpen) {
  {
    Engine::LogCapture log;
    const std::unique_ptr<Engine::SdlAudioDevice> device = Start("dummy");
    const int early = device->OpenChannel();
    // Asked for before the card may be open: dropped or played, never an error.
    device->Play(early, *clip, 1, true);
    WaitUntilSettled(*device);
    ASSERT_TRUE(device->isOpen());
    device->Play(early, *clip, 1, true);
    EXPECT_TRUE(device->IsPlaying(early));
    // The channels handed out meanwhile got mixer channels.
    for (int i = 0; i < 20; ++i) device->OpenChannel();
    device->Play(early + 20, *clip, 1, true);
    EXPECT_TRUE(device->IsPlaying(early + 20));
    EXPECT_EQ(log.Count("Audio:"), 0);
  }
}

TEST_F(SdlAudioInBackground, NoSoundDeviceIsToldOnTheGameThreadAndEverySoundIsDropped) {
  Engine::LogCapture log;
  {
    const std::unique_ptr<Engine::SdlAudioDevice> device = Start("none-such");
    WaitUntilSettled(*device);
    EXPECT_FALSE(device->isOpen());
    // The worker writes no line itself; the game thread does, at the device's next use.
    EXPECT_EQ(log.Count("Audio: no sound device"), 0);
    const int channel = device->OpenChannel();
    device->Play(channel, *clip, 1, false);
    EXPECT_FALSE(device->IsPlaying(channel));
    EXPECT_EQ(log.Count("Audio: no sound device"), 1);
  }
  EXPECT_EQ(log.Count("the game runs silent"), 1);
}

// The help video follows the game's sound switch: with the sound off its sound is not even decoded.
TEST_F(SdlAudio, TheHelpVideoIsSilentWhileTheGamesSoundIsOff) {
  ::Test::GameHarness game;
  Engine::AudioDevice::SetCurrent(device.get());
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    if (AudioManager::Instance()->isSoundOn() != soundOn) AudioManager::Instance()->toggleAudio();
    ASSERT_EQ(AudioManager::Instance()->isSoundOn(), soundOn);
    HelpVideo::Play(game.scene().CreateGameObject("Watcher"));
    game.Frames(30);
    ASSERT_NE(Engine::VideoPlayer::decoder(), nullptr);
    EXPECT_EQ(Engine::VideoPlayer::decoder()->hasAudio(), soundOn);
    if (!soundOn) {
      EXPECT_EQ(Engine::VideoPlayer::decoder()->audioFramesRead(), 0u);
    }
    Engine::VideoPlayer::Stop();
  }
}

// The video's sound plays through the mixer, and its pictures follow the sound, not game time: here
// frames of 1/10 s of game time come every 10 ms while the device plays in real time.
TEST_F(SdlAudio, AVideosPicturesFollowItsSoundThroughTheDevice) {
  Engine::HeadlessBackend backend({{540, 960}, {}, 0.1});
  Engine::Application app(backend, ::Test::RunConfig());
  Engine::AudioDevice::SetCurrent(device.get());
  ASSERT_GT(device->streamFormat().frequency, 0);
  bool ended = false;
  Engine::VideoPlayer::Play("ChimpTolvi.mp4", app.scene().CreateGameObject("Watcher"), [&ended] { ended = true; });
  app.RunFrame();
  ASSERT_NE(Engine::VideoPlayer::decoder(), nullptr);
  EXPECT_TRUE(Engine::VideoPlayer::decoder()->hasAudio());
  const auto begun = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - begun < std::chrono::milliseconds(800)) {
    app.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  EXPECT_GT(Engine::Time::timeAsDouble(), 2 * played);
  EXPECT_GT(Engine::VideoPlayer::decoder()->audioFramesRead(), 0u);
  // The device runs ahead of what is heard by its buffer at most.
  EXPECT_NEAR(Engine::VideoPlayer::time(), played, 0.3);
  const Engine::VideoFrame* frame = Engine::VideoPlayer::frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_NEAR(frame->time, Engine::VideoPlayer::time(), 0.1);
  Engine::VideoPlayer::Stop();
  EXPECT_TRUE(ended);
}
